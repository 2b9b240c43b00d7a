-- Registrations of fresh names, each a new player.
next_thread = 0
function setup(thread)
  thread:set("tid", next_thread)
  next_thread = next_thread + 1
end
local counter = 0
function init(args)
  wrk.method = "POST"
  wrk.headers["Content-Type"] = "application/json"
  wrk.headers["brisko-api-key"] = os.getenv("BENCH_KEY")
end
function request()
  counter = counter + 1
  return wrk.format(nil, nil, nil, string.format(
    '{"id":0,"userName":"New%d_%d","gameType":2,"total":%d,"crudState":false,"order":0}',
    tid, counter, counter % 100000))
end

-- Score uploads for random players of the seeded table; every total is a new best, so each
-- upload is a write.
next_thread = 0
function setup(thread)
  thread:set("tid", next_thread)
  next_thread = next_thread + 1
end
local counter = 0
function init(args)
  math.randomseed(tid * 7919 + 17)
  wrk.method = "POST"
  wrk.headers["Content-Type"] = "application/json"
  wrk.headers["brisko-api-key"] = os.getenv("BENCH_KEY")
end
function request()
  counter = counter + 1
  local id = math.random(1, 10000)
  local total = 1000000 + counter * 64 + tid
  return wrk.format(nil, nil, nil, string.format(
    '{"id":%d,"userName":"p%d","gameType":2,"total":%d,"crudState":true,"order":0}',
    id, id, total))
end

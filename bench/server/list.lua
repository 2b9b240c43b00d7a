-- The score list as the game asks for it.
function init(args)
  wrk.headers["Content-Type"] = "application/json"
  wrk.headers["brisko-api-key"] = os.getenv("BENCH_KEY")
end

-- The interpreter benchmark's loop in Lua, timed by Lua itself: the same statements as
-- the byte-code loop, over local variables (arg[2] "local") or over globals, which is
-- how script variables are kept. Prints "statements N seconds S".
local n = tonumber(arg[1]) or 10000000
local start, seconds

if arg[2] == "local" then
  local a, b, c, d = 0, 1, 0, 0
  start = os.clock()
  for i = 1, n do
    a = a + b * 2
    c = (a - i) % 7
    if c == 3 and a > b then d = d + 1 end
    b = b + 1
  end
  seconds = os.clock() - start
else
  a, b, c, d = 0, 1, 0, 0
  start = os.clock()
  for i = 1, n do
    a = a + b * 2
    c = (a - i) % 7
    if c == 3 and a > b then d = d + 1 end
    b = b + 1
  end
  seconds = os.clock() - start
end
print(string.format("statements %d seconds %.6f", 4 * n, seconds))

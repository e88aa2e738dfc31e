-- The interpreter benchmark's loop in Lua: the same statements and the same values as the
-- byte-code loop (KolmaC works expressions out from left to right), over local variables
-- (arg[2] "local") or over globals, which is how script variables are kept. The caller
-- times the whole run with its own clock. Prints "a B c D" at the end, for the check that
-- both sides computed the same.
local n = tonumber(arg[1]) or 10000000

if arg[2] == "local" then
  local a, b, c, d = 0, 1, 0, 0
  for i = 1, n do
    a = (a + b) * 2 % 65521
    c = (a + i) % 7
    if c == 3 and a > b then d = d + 1 end
    b = (b + 1) % 65536
  end
  print(string.format("%d %d %d %d", a, b, c, d))
else
  a, b, c, d = 0, 1, 0, 0
  for i = 1, n do
    a = (a + b) * 2 % 65521
    c = (a + i) % 7
    if c == 3 and a > b then d = d + 1 end
    b = (b + 1) % 65536
  end
  print(string.format("%d %d %d %d", a, b, c, d))
end

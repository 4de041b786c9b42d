helperRan = true
local stopped = coroutine.running() ~= nil
print("helper running in a coroutine: " .. tostring(stopped))

-- exit: 1
-- stderr: sc/game.sc:9: no loop to continue
-- A `continue` outside every loop does not compile: the game script never runs, the reader's
-- message names the file and line, and without a GUI the program ends with status 1.
print("not ok compiled: this line must never run")
for i = 1, 2 do
    if i == 1 then continue end
end
continue

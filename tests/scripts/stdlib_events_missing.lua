-- exit: 1
-- args: --frames 5 --input input.txt
-- stderr: quelmarind: OnAction is not defined (action 'lonely')
-- With the events module loaded, a widget whose listener the game added itself still needs
-- the game's OnAction: a missing one is the same error as without the module.
S_Init(0x20)
S_SetVideoMode(240, 320, 16, 0)
S_ShowCursor(0)
init_gui()
require "events"
top = Container()
top:setSize(240, 320)
SetTopContainer(top)
button = SpriteButton()
button:setDimension(10, 10, 60, 20)
button:setActionEventId("lonely")
button:addActionListener(GetActionListener())
top:add(button)

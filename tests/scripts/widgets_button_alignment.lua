-- exit: 1
-- stderr: quelmarind: Unknown alignment.
-- args: --frames 5
-- A sprite button whose TrueType caption has an alignment other than left, centre or right:
-- the drawing fails inside the frame loop, which reports the message and ends with status 1.
S_Init(0x20)
S_SetVideoMode(240, 320, 16, 0)
S_ShowCursor(0)
init_gui()

font = TrueType_Font("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 12)
top = Container()
top:setSize(240, 320)
SetTopContainer(top)
button = SpriteButton()
button:setSize(100, 30)
button:setTrueTypeFont(font)
button:setCaption("Start")
button:setAlignment(3)
top:add(button, 10, 10)

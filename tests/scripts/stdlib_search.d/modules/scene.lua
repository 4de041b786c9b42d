return {mine = "the game's own scene module"}

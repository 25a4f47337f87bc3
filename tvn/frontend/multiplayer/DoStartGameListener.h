// DoStartGameListener: where the server settings screen hands over once it
// has written the play settings. The LAN create screen starts a hosted game;
// an online create screen registers the game instead and shows the same
// settings with its own listener.
#pragma once

class DoStartGameListener
{
public:
	virtual ~DoStartGameListener() = default;
	// The settings are written: start the game.
	virtual void DoStartGame() = 0;
	// Close the screen that shows the settings.
	virtual void CloseScreen() = 0;
};

// PLP_ChatManager_StandIn: the chat manager until the player-side game view
// exists. One process-wide instance holding the game text it was created
// with; it sends and shows nothing.
//
// Threads: the main thread.
#pragma once

class Ice;

class PLP_ChatManager_StandIn
{
public:
	// False without game text (the real manager reads its texts from it).
	static bool Create(const Ice* aGameText)
	{
		if (!aGameText)
			return false;
		Destroy();
		ourInstance = new PLP_ChatManager_StandIn();
		ourInstance->myGameText = aGameText;
		return true;
	}
	static PLP_ChatManager_StandIn* GetInstance() { return ourInstance; }
	static void Destroy()
	{
		delete ourInstance;
		ourInstance = nullptr;
	}
	// A mod reload hands it the new game text.
	void SetGameText(const Ice* aGameText) { myGameText = aGameText; }
	const Ice* GetGameText() const { return myGameText; }

private:
	static inline PLP_ChatManager_StandIn* ourInstance = nullptr;
	const Ice* myGameText = nullptr;
};

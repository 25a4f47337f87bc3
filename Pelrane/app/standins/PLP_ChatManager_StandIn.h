// PLP_ChatManager_StandIn: the chat manager of the player side until the
// player-side game view exists. It shows no chat; it holds what the real
// one holds of the application's data: the game text it was created with,
// which a mod reload replaces (SetGameText) before the old one is freed.
//
// Threads: the main thread.
#pragma once

class Ice;

class PLP_ChatManager_StandIn
{
public:
	// Null without a game text, as the real one fails then.
	static PLP_ChatManager_StandIn* Create(const Ice* aGameText)
	{
		return aGameText ? new PLP_ChatManager_StandIn(aGameText) : nullptr;
	}

	void SetGameText(const Ice* aGameText) { myGameText = aGameText; }
	const Ice* GetGameText() const { return myGameText; }

private:
	explicit PLP_ChatManager_StandIn(const Ice* aGameText) : myGameText(aGameText) {}
	const Ice* myGameText;
};

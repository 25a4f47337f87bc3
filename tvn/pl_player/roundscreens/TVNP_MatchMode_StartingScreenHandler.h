// TVNP_MatchMode_StartingScreenHandler: the start of a match-mode match (GUI
// "MatchMode_Timer"): while the players gather, whom the match waits for
// (players on the two sides, or their ready answers); once the game starts
// the countdown (StartCounting), the whole seconds left plus one ("3", "2",
// "1" for 2.5 s) until it closes itself at 0, clearing the UI handler's
// timer flag (a player without a role is then asked for one, layout 8).
// The countdown's length is "myMatchStartDelayTime" of the game
// data (0 when missing: it closes at its first update). While the match
// waits for players, the play-now button leaves it for an automatch search
// of the online service (SetPlayNow; hidden without one, in a clan match or
// a tournament, while the ready check is pending or once both sides have
// their players; kept as it is while the player's online group has more
// than one member).
//
// The labels and the button are looked up at each activation; a missing one
// fails it ("Failed to find widget '%s'"). Texts: "myPlayer.
// myMatchCountdownToStart", "myPlayer.myMatchWaitingForReady" and
// "myPlayer.myMatchWaitingForPlayers" of the texts node, read at each
// update. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"

#include <functional>
#include <utility>

class Ice;
class PLP_Player;
class QG_Button;
class QG_TextLabel;

class TVNP_MatchMode_StartingScreenHandler : public QG_Handler
{
public:
	static constexpr const char* ourGuiName = "MatchMode_Timer";

	TVNP_MatchMode_StartingScreenHandler(QG_Manager* aManager, PLP_Player& aView, const Ice* aTexts);

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;

	// The online service's automatch (each may be empty): whether its home
	// screen and messaging exist, the members of the player's online group,
	// and the search started from the match (the service then also starts
	// one when the match ends). The online session sets it while it lives.
	struct PlayNow
	{
		std::function<bool()> myAvailable;
		std::function<s32()> myGroupSize;
		std::function<void()> myStart;
	};
	static void SetPlayNow(PlayNow aPlayNow) { ourPlayNow = std::move(aPlayNow); }

	// The game starts: the countdown runs from aStartTime (frame clock).
	void StartCounting(f32 aStartTime);
	bool IsCounting() const { return myCountingFlag; }

private:
	void PrivUpdateWaiting();

	PLP_Player& myView;
	const Ice* myTexts;
	QG_TextLabel* myStatusLabel = nullptr;
	QG_TextLabel* myCounterLabel = nullptr;
	QG_Button* myPlayNowButton = nullptr;
	bool myFoundFlag = false;
	bool myCountingFlag = false;
	f32 myStartTime = 0.0f;
	// The count last shown (logged as it changes), 0 none.
	u32 myShownCount = 0;

	static inline PlayNow ourPlayNow;
};

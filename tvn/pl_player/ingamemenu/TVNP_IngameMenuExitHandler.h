// TVNP_IngameMenuExitHandler: the in-game exit menu ("Ingame_Exit"): the
// shared sidebar and two buttons, "myButton_ExitToMenu" (leave the match
// for the main menu) and "myButton_ExitToWindows" (end the program), each
// asked first through the generic question dialog; only Yes acts. The
// sidebar's Exit goes back to the main menu; its Restart is asked as in the
// other menus. A confirmed exit to the main menu tells the online session,
// when there is one, that the player left the match himself
// (SetLeavingMatch); a player whose online group has other members is then
// asked by the session whether the group leaves too, and the session's
// answer leaves the match. Main thread only.
#pragma once

#include "TVNP_IngameMenuBase.h"

#include <functional>

class TVNP_IngameMenuExitHandler : public TVNP_IngameMenuBase
{
public:
	static constexpr const char* ourGuiName = "Ingame_Exit";
	// The confirmation a question waits for.
	enum Pending : s32
	{
		PENDING_NONE = 0,
		PENDING_RESTART = 1,
		PENDING_EXIT_TO_MENU = 2,
		PENDING_EXIT_APP = 3,
	};

	TVNP_IngameMenuExitHandler(QG_Manager* aManager, PLP_Player& aView, const Ice* aTexts);

	void OnQuestionResponse(s32 aKind) override;
	s32 GetPending() const { return myPending; }

	// Called when the player leaves the match for the main menu; the online
	// session sets it while it exists (its screens then pass the messages
	// the match left), none without it. The hook answers true when it took
	// the leaving over (the group is asked first, and its answer leaves
	// the match): the menu then sends nothing itself.
	static void SetLeavingMatch(std::function<bool()> aLeaving) { ourLeavingMatch = std::move(aLeaving); }
	// What a confirmed exit to the main menu tells: the hook's answer, false
	// without one.
	[[nodiscard]] static bool NotifyLeavingMatch() { return ourLeavingMatch && ourLeavingMatch(); }

protected:
	bool LookUpOwnButtons() override;
	bool HandleOwnEvent(QG_Event& anEvent) override;
	void AskRestart() override;

private:
	QG_Button* myExitToMenu = nullptr;
	QG_Button* myExitToWindows = nullptr;
	s32 myPending = PENDING_NONE;

	static inline std::function<bool()> ourLeavingMatch;
};

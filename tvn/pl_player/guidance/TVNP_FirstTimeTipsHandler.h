// TVNP_FirstTimeTipsHandler: the tips a new player sees once per profile
// in a multiplayer match (GUI "FirstTimeTips"): how to move the camera, to
// deploy units, to give an order, and, once enough tactical-aid points are
// collected, to drop a tactical aid. Tips 0 to 2 show when their arm time
// is reached, tip 3 at the points of "myDropTAPoints"; one tip shows at a
// time, for "myTipVisibleTime". A shown tip sets its flag in the profile's
// options ("myDisableFirstTimeTipFlags[n]"), which are saved at once; with
// "myDisableHelpTipsFlag" no tip shows and no flag is set. In single player
// no tip shows.
//
// Texts and times are members of the GUI settings node
// "myPlayState.myFirstTimeTips". The first activation binds the plate and
// the label ("Failed to find widget '%s'" fails it) and hides them. Times
// are the frame clock's (QI_Time). Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"

#include <functional>

class Ice;
class PLCO_GameOptions;
class QG_TextLabel;
class QG_Widget;

class TVNP_FirstTimeTipsHandler : public QG_Handler
{
public:
	static constexpr const char* ourGuiName = "FirstTimeTips";
	enum : s32
	{
		TIP_MOVE_CAMERA = 0,
		TIP_DEPLOY_UNITS = 1,
		TIP_GIVE_ORDER = 2,
		TIP_DROP_TACTICAL_AID = 3,
		TIP_COUNT = 4,
	};

	struct Links
	{
		// PLCO_IGame::IsSinglePlayer (empty: not single player).
		std::function<bool()> mySinglePlayer;
		// The profile's options (null: none) and their saving.
		std::function<PLCO_GameOptions*()> myOptions;
		std::function<void()> mySaveOptions;
		// "myPlayState.myFirstTimeTips" (null: none).
		std::function<const Ice*()> mySettings;
		// The local player's tactical-aid points.
		std::function<f32()> myTacticalAidPoints;
	};

	TVNP_FirstTimeTipsHandler(QG_Manager* aManager, Links someLinks);

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& /*anEvent*/) override { return true; }
	bool Update() override;

	// Arms tips aFirstTip to 2 (0 to 2; other values nothing) from now by
	// their delays, unless aFirstTip is flagged shown or there are no
	// settings.
	void Arm(s32 aFirstTip);
	// Shows tip aTip (0 to 3; other values nothing) unless tips are off, it
	// was shown before or another tip shows.
	void ShowTip(s32 aTip);

	bool IsShowing() const { return myShowingFlag; }
	f32 GetArmTime(s32 aTip) const { return aTip >= 0 && aTip < TIP_MOVE_CAMERA + 3 ? myArmTimes[aTip] : 0.0f; }

private:
	bool PrivFlagged(s32 aTip) const;

	Links myLinks;
	QG_Widget* myPlate = nullptr;
	QG_TextLabel* myLabel = nullptr;
	f32 myHideTime = 0.0f;
	f32 myArmTimes[3] = {};
	f32 myPointsThreshold = 0.0f;
	bool myShowingFlag = false;
	bool myActivatedFlag = false;
};

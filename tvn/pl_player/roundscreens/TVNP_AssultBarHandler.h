// TVNP_AssultBarHandler: the strip at the top of an assault match (GUI
// "AssaultBar"): a flag per command point in the order they are to be taken
// (centred; item v is the point of order number smallest + v), the arrow of
// the point fought over flashing, the time to beat on the deciding point,
// the instant-win mark and the round clock; hovering a flag or an arrow
// gives the point's name and state as the pointer's tooltip.
//
// Ten items of four widgets ("myPlate_Arrow%d", "myPlate_Flag%d",
// "myPlate_Overlay%d", "myText_Time%d") and "myPlate_Background",
// "myPlate_Border", "myPlate_RoundTime", "myText_RoundTime", looked up at the
// first successful activation (a missing one fails it). Settings of
// "myPlayState.myPlayer.myTangibleUI.myAssultBar" of the game data.
//
// Points whose position lies outside the ten items (more than ten points,
// or gaps in their order numbers) are not shown. Main thread only.
#pragma once

#include "TVNP_RoundFacts.h"

#include "QG_Handler.h"

#include <functional>
#include <string>

class Ice;
class QG_Device;
class QG_TextLabel;
class QG_Widget;

class TVNP_AssultBarHandler : public QG_Handler
{
public:
	static constexpr const char* ourGuiName = "AssaultBar";
	static constexpr s32 ourNumItems = 10;

	// Flashes a widget: forever at aSpeed (aSeconds 0) or for aSeconds more.
	using Flasher = std::function<void(QG_Widget* aWidget, f32 aSeconds, f32 aSpeed)>;

	TVNP_AssultBarHandler(QG_Manager* aManager, const Ice* aData, QG_Device* aCursor, TVNP_RoundSource aSource,
		Flasher aFlasher);

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;

	s32 GetFlashingItem() const { return myFlashingItem; }

private:
	struct Layout
	{
		// The points by item (-1 none), the active item, the time and
		// instant-win items (-1 none).
		s32 myPoints[ourNumItems];
		s32 myCurrent = -1;
		s32 myTimePoint = -1;
		s32 myInstantPoint = -1;
		s32 myCount = 0;
		bool myNoActiveFlag = true;
		// The time and instant-win items exist (they may lie before item 0).
		bool myDecidingFlag = false;
	};
	Layout PrivLayout(const TVNP_RoundFacts& someFacts, bool aTooltipFlag) const;

	const Ice* myData;
	QG_Device* myCursor;
	TVNP_RoundSource mySource;
	Flasher myFlasher;
	QG_Widget* myArrows[ourNumItems] = {};
	QG_Widget* myFlags[ourNumItems] = {};
	QG_Widget* myOverlays[ourNumItems] = {};
	QG_TextLabel* myTimes[ourNumItems] = {};
	QG_Widget* myBackground = nullptr;
	QG_Widget* myBorder = nullptr;
	QG_Widget* myRoundTimePlate = nullptr;
	QG_TextLabel* myRoundTime = nullptr;
	bool myFoundFlag = false;
	std::string myInstantWinPrefab;
	std::string myDefendArrowPrefab;
	std::string myAttackArrowPrefab;
	std::string myDisabledFlagPrefab;
	f32 myFlashSpeed = 0.0f;
	std::u16string myToolTips[10];
	s32 myFlashingItem = -1;
};

// PL_CreateMPScreenHandler: the create-multiplayer screen
// ("Create_Multiplayer", beside the multiplayer menu) with its three
// buttons (browse servers, create server, wireless) and, active below it
// while it is active, the server settings screen
// ("New_VornholdServersCreate_ServerSettings"), on which the host names
// the server, gives a password, chooses the maximum players, FPM mode,
// round time, automatic team evening, computer players and the maps to
// play in rotation. Create writes the play settings and calls the start
// listener; this screen's listener clears the navigator's mission and posts
// "EVENT_SET_PLAY_STATE".
//
// The rotation (GetMapRotation) points to maps of the application's match
// list and is rebuilt by every start; the play state copies it, with its
// random pool, when a hosted match starts. One instance (GetInstance)
// between construction and destruction. Main thread only.
#pragma once

#include "DoStartGameListener.h"
#include "QC_Types.h"
#include "QG_Handler.h"
#include "TVNO_MapList.h"

#include <string>

class Ice;
class PL_AppStateNavigator;
class QG_Button;
class QG_CheckBox;
class QG_ComboBox;
class QG_TextInput;
class QG_TextLabel;
class QG_TextList;
class QG_Widget;
class TVNO_BotOptions;
class TVNO_GameSetup;
struct PL_FrontEndContext;

class PL_CreateMPScreenHandler : public QG_Handler, public DoStartGameListener
{
public:
	class ServerSettingsScreenHandler : public QG_Handler
	{
	public:
		explicit ServerSettingsScreenHandler(const PL_FrontEndContext& aContext);
		~ServerSettingsScreenHandler() override;

		bool Activate() override;
		bool Deactivate() override;
		bool HandleEvent(QG_Event& anEvent) override;
		bool Update() override;

		// The factor of a round-time index: 0.25, 0.5, 1, 1.5, 2; 1 otherwise.
		static f32 GetRoundTimeFactor(s32 anIndex);

		// Where DoStartGame goes (not owned).
		DoStartGameListener* myStartListener = nullptr;
		// The maps chosen by the last start, in play order, with the random
		// pool (borrowed from the application's match list).
		TVNO_MapList myMapRotation;
		// Random maps was checked at the last start.
		bool myRandomMapsFlag = false;

	private:
		bool PrivFindWidgets();
		void PrivApplyFPMRule();
		bool PrivShowMapInfo(QG_TextList* aList);
		void PrivAddMap(s32 anIndex);
		void PrivRemoveSelectedMap();
		void PrivFillAvailableMaps();
		void PrivStartGame();
		void PrivOpenBotScreen();
		std::u16string PrivText(const char* aKey) const;

		const PL_FrontEndContext& myContext;
		const Ice* myGameText;
		const TVNO_MapList* myMapList;
		TVNO_GameSetup* myPlaySettings;
		TVNO_BotOptions* myBotOptions;

		QG_TextInput* myServerNameInput = nullptr;
		QG_TextInput* myPasswordInput = nullptr;
		QG_ComboBox* myMaxPlayersCombo = nullptr;
		QG_CheckBox* myFPMModeCheckBox = nullptr;
		QG_ComboBox* myRoundTimeCombo = nullptr;
		QG_ComboBox* myAutoEvenCombo = nullptr;
		QG_Button* myAddBotsButton = nullptr;
		QG_TextLabel* myBotsAddedLabel = nullptr;
		QG_CheckBox* myRandomMapsCheckBox = nullptr;
		QG_TextList* myAvailableMapsList = nullptr;
		QG_TextList* mySelectedMapsList = nullptr;
		QG_Button* myAddMapButton = nullptr;
		QG_Button* myRemoveMapButton = nullptr;
		QG_Button* myMoveUpButton = nullptr;
		QG_Button* myMoveDownButton = nullptr;
		QG_Button* myClearAllButton = nullptr;
		QG_TextLabel* myMapNameLabel = nullptr;
		QG_TextLabel* myMapGameModeLabel = nullptr;
		QG_TextLabel* myMapMatchLengthLabel = nullptr;
		QG_Widget* myMapPlate = nullptr;
		QG_TextList* myMapInfoList = nullptr;
		QG_Button* myCreateButton = nullptr;

		bool myHasWidgetsFlag = false;
		bool myStartingFlag = false;
		f32 myLastClickTime = -1000.0f;
		s32 myLastAvailableClickIndex = -1;
		s32 myLastSelectedClickIndex = -1;
	};

	explicit PL_CreateMPScreenHandler(const PL_FrontEndContext& aContext);
	~PL_CreateMPScreenHandler() override;
	static PL_CreateMPScreenHandler* GetInstance() { return ourInstance; }

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;

	void DoStartGame() override;
	void CloseScreen() override;

	ServerSettingsScreenHandler myServerSettings;

private:
	static inline PL_CreateMPScreenHandler* ourInstance = nullptr;

	const PL_FrontEndContext& myContext;
	PL_AppStateNavigator* myNavigator;
	QG_Button* myJoinServerButton = nullptr;
	QG_Button* myCreateServerButton = nullptr;
	QG_Button* myWirelessButton = nullptr;
};

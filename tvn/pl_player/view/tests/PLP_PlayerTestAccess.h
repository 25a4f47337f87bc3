// What the player view's tests set in a view that the game and the play
// mode set otherwise.
#pragma once

#include "Ice.h"
#include "PL3D_World.h"
#include "PLCO_DataDirectory.h"
#include "PLP_Player.h"

#include <memory>

class PLP_PlayerTestAccess
{
public:
	// The kind of match the view's screens are made for.
	static void SetMultiplayer(PLP_Player& aView, bool aMultiplayerFlag) { aView.myMultiplayerFlag = aMultiplayerFlag; }
	static void SetGame(PLP_Player& aView, PLCO_IGame* aGame) { aView.myGame = aGame; }
	static void SetReplay(PLP_Player& aView, bool aReplayFlag) { aView.myReplayFlag = aReplayFlag; }
	// The campaign state a single-player play mode hands the view.
	static void SetCampaignState(PLP_Player& aView, TVNO_SaveGameManager* aSaves, std::u16string* aCurrentSaveName)
	{
		aView.mySaveGames = aSaves;
		aView.myCurrentSaveName = aCurrentSaveName;
	}
	static void SetWinningTeam(PLP_Player& aView, s32 aTeam) { aView.myWinningTeam = aTeam; }
	// The loading's unit selection step alone, for a view that is not
	// loaded, from the game data's in-game input settings.
	[[nodiscard]] static bool CreateUnitSelection(PLP_Player& aView)
	{
		const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		return aView.PrivCreateUnitSelection(
			Ice::GetMember(directory ? directory->GetDataRoot() : nullptr, "myPlayState.myPlayer.myTangibleUI", Ice::FAIL_SILENT));
	}
	// The match's client buildings, as the loading makes them.
	static void CreateBuildings(PLP_Player& aView) { aView.PrivCreateBuildings(); }
	// The player data Init would take, and the UI handler over the view's
	// GUI manager, without the rest of Init.
	static void SetPlayerData(PLP_Player& aView, const Ice* aData) { aView.myPlayerData = aData; }
	[[nodiscard]] static bool CreateUIHandler(PLP_Player& aView) { return aView.PrivCreateUIHandler(); }
	// One of the guidance screens (frame/PLP_PlayerGuidance.cpp) by its class.
	[[nodiscard]] static bool CreateGuidanceScreen(PLP_Player& aView, const char* aClassName)
	{
		return aView.PrivCreateGuidanceScreen(aClassName);
	}
	// The geiger counter's two sounds and an overlay slot's sound, as Init
	// and the replay's overlays make them; the view releases them.
	static void SetGeigerSounds(PLP_Player& aView, QS2_SoundInstance* aSingle, QS2_SoundInstance* aLooped)
	{
		aView.PrivReleaseGeigerSounds();
		aView.myGeigerSingleSound = aSingle;
		aView.myGeigerLoopedSound = aLooped;
	}
	static void SetOverlaySound(PLP_Player& aView, u32 aKind, QS2_SoundInstance* aSound)
	{
		PLP_2DAudio::Release(aView.myOverlaySlots[aKind]);
		aView.myOverlaySlots[aKind].mySound = aSound;
	}
	// The renderer owner's world, as the view's loading takes it.
	static void SetRenderWorld(PLP_Player& aView, PL3D_World* aWorld) { aView.myRenderWorld = aWorld; }
	// The view's own world, taken out of it and put back.
	static std::unique_ptr<PL3D_World> TakeOwnWorld(PLP_Player& aView) { return std::move(aView.myVisualWorld); }
	static void PutOwnWorld(PLP_Player& aView, std::unique_ptr<PL3D_World> aWorld) { aView.myVisualWorld = std::move(aWorld); }
	// The spawner's flags and the single-player look-at point.
	static void SetSpawner(PLP_Player& aView, bool anEnabledFlag, bool anAvailableFlag)
	{
		aView.mySpawnerEnabledFlag = anEnabledFlag;
		aView.mySpawnerAvailableFlag = anAvailableFlag;
	}
	static void SetSPLookAt(PLP_Player& aView, f32 anX, f32 aY, f32 aZ)
	{
		aView.mySPLookAtPosition[0] = anX;
		aView.mySPLookAtPosition[1] = aY;
		aView.mySPLookAtPosition[2] = aZ;
	}
	// The line-of-sight cheat the developer keys toggle, and the drop ship
	// settings the game data give.
	static void SetLOSCheat(PLP_Player& aView, bool aCheatFlag) { aView.myLOSCheatFlag = aCheatFlag; }
	static s32 OwnTeam(const PLP_Player& aView) { return aView.PrivOwnTeam(); }
	static void SetDropShips(PLP_Player& aView, s32 aCargo1, s32 aCargo2, s32 aCargo3, const char* aModel)
	{
		aView.myCargoSpace[0] = aCargo1;
		aView.myCargoSpace[1] = aCargo2;
		aView.myCargoSpace[2] = aCargo3;
		for (std::vector<std::string>& models : aView.myDropshipModels)
			models.assign(4, aModel);
	}
	// The announcer's part of the view's frame.
	static void UpdateGeneralFeedback(PLP_Player& aView) { aView.PrivUpdateGeneralFeedback(); }
	// The player overlays latch, as Right Shift + Right Ctrl flips it.
	static void ToggleOverlaysLatch(PLP_Player& aView) { aView.myPlayerOverlaysFlag = !aView.myPlayerOverlaysFlag; }
	// The visual world, as the loading makes it (on the renderer set).
	[[nodiscard]] static bool CreateVisualWorld(PLP_Player& aView) { return aView.PrivCreateVisualWorld(); }
};

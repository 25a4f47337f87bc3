// The view's client game-mode objects against the game after a harbor bot
// match: every command point and perimeter point with its owner, capture
// state and activity as the game reports them, the rings of a domination
// match tinted by their owners (the ring models' colours read back after the
// frames that follow the last capture), and the client game mode's kind,
// state and hold flag the game's.
#pragma once

#include "PLG_Game.h"
#include "PLP_Player.h"
#include "QI_Time.h"
#include "TVNG_CommandPoint.h"
#include "TVNG_CommandPointContainer.h"
#include "TVNG_GameMode.h"
#include "TVNG_PerimeterPoint.h"
#include "TVNP_CommandPoint.h"
#include "TVNP_GameMode.h"
#include "TVNP_PerimeterPoint.h"
#include "TVNP_Root.h"
#include "PLCO_TeamDefinitions.h"
#include "TVNP_VisualConfig.h"
#include "PL3D_Rep.h"
#include "QR_MainObject.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

inline void PLP_CheckModeObjectsAgainstTheGame(PLP_Player& aView, PLG_Game& aGame)
{
	SCOPED_TRACE("client game-mode objects");
	const TVNP_GameMode* mode = aView.GetClientGameMode();
	ASSERT_NE(mode, nullptr);
	TVNG_GameMode* game = aGame.GetGameMode();
	ASSERT_NE(game, nullptr);
	EXPECT_EQ(mode->GetKind(), game->myModeType);
	// The game reports the end as 2 and goes on to 3 by itself: the client
	// knows running and over.
	EXPECT_EQ(const_cast<TVNP_GameMode*>(mode)->IsGameRunning(), game->IsGameRunning());
	EXPECT_EQ(const_cast<TVNP_GameMode*>(mode)->IsGameOver(), game->IsGameOver());
	EXPECT_EQ(mode->myHoldFlag, game->myHoldFlag);

	TVNP_CommandPointContainer* points = aView.GetClientCommandPoints();
	ASSERT_NE(points, nullptr);
	const TVNG_CommandPointContainer* gamePoints = TVNG_CommandPointContainer::GetCurrent();
	const s32 count = gamePoints ? gamePoints->GetCount() : 0;
	EXPECT_EQ(points->Count(), count);
	// A few frames of the view's presentation after the last report.
	for (s32 frame = 0; frame < 60; ++frame)
	{
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.05f;
		aView.RefreshModeContext();
		points->UpdateAll(0.05f);
	}
	s32 owned = 0;
	for (s32 i = 0; i < points->Count(); ++i)
	{
		for (s32 p = 0; p < points->Get(i)->GetPerimeterPointCount(); ++p)
			owned += points->Get(i)->GetPerimeterPoint(p)->GetOwner() != 0 ? 1 : 0;
	}
	std::printf("client objects: %d command points, %d rings owned at the end\n", points->Count(), owned);
	const TVNP_VisualConfig& colours = TVNP_VisualConfig::GetInstance();
	const PLCO_TeamDefinitions* teams = TVNP_Root::GetTeamDefinitions();
	const s32 colourTeam = teams ? teams->GetTeam1Id() : 1;
	for (s32 i = 0; i < count; ++i)
	{
		const TVNG_CommandPoint* point = gamePoints->GetCommandPoint(i);
		const TVNP_CommandPoint* mine = points->Find(point->GetId());
		ASSERT_NE(mine, nullptr) << point->GetId();
		EXPECT_EQ(mine->GetOwner(), point->GetTeam()) << point->GetId();
		EXPECT_EQ(mine->IsCapturable(), point->IsCapturable()) << point->GetId();
		EXPECT_EQ(mine->IsActive(), point->IsActive()) << point->GetId();
		ASSERT_EQ(mine->GetPerimeterPointCount(), point->GetNumPerimeterPoints()) << point->GetId();
		for (s32 p = 0; p < point->GetNumPerimeterPoints(); ++p)
		{
			const TVNG_PerimeterPoint* perimeter = point->GetPerimeterPoint(p);
			const TVNP_PerimeterPoint* ring = mine->FindPerimeterPoint(perimeter->GetId());
			ASSERT_NE(ring, nullptr) << perimeter->GetId();
			EXPECT_EQ(ring->GetOwner(), perimeter->GetTeam()) << perimeter->GetId();
			if (mode->GetKind() != TVNO_GameMode::MODE_DOMINATION || !mine->IsActive())
				continue;
			// The ring's tint: the friendly highlight for the colour team,
			// the enemy's for the other, the neutral colour for none.
			const s32 owner = perimeter->GetTeam();
			const u32 expected = owner == 0 ? colours.myNeutralCommandPointColor
				: owner == colourTeam ? colours.myFriendlyPlayerColors.myHighlightColor
									  : colours.myEnemyPlayerColors.myHighlightColor;
			EXPECT_EQ(ring->GetPackedColor() & 0xFFFFFFu, expected & 0xFFFFFFu) << perimeter->GetId();
			const PL3D_Rep* model = ring->GetModel();
			if (model && model->myModel)
			{
				EXPECT_EQ(model->myModel->myColor & 0xFFFFFFu, expected & 0xFFFFFFu) << perimeter->GetId();
			}
		}
	}
}

// Step by step through a match: after every game update each client ring
// has the owner the game's perimeter point has (so every capture reached
// it); counts the captures seen.
struct PLP_ModeObjectsCaptureWatch
{
	void Step(PLP_Player& aView)
	{
		const TVNG_CommandPointContainer* gamePoints = TVNG_CommandPointContainer::GetCurrent();
		const TVNP_CommandPointContainer* points = aView.GetClientCommandPoints();
		for (s32 i = 0; gamePoints && points && i < gamePoints->GetCount(); ++i)
		{
			const TVNG_CommandPoint* point = gamePoints->GetCommandPoint(i);
			const TVNP_CommandPoint* mine = points->Find(point->GetId());
			for (s32 p = 0; mine && p < point->GetNumPerimeterPoints(); ++p)
			{
				const TVNG_PerimeterPoint* perimeter = point->GetPerimeterPoint(p);
				const TVNP_PerimeterPoint* ring = mine->FindPerimeterPoint(perimeter->GetId());
				if (!ring)
					continue;
				EXPECT_EQ(ring->GetOwner(), perimeter->GetTeam()) << perimeter->GetId();
				const auto seen = myOwners.find(perimeter->GetId());
				if (seen != myOwners.end() && seen->second != ring->GetOwner())
					++myCaptures;
				myOwners[perimeter->GetId()] = ring->GetOwner();
			}
		}
	}
	std::map<s32, s32> myOwners;
	s32 myCaptures = 0;
};

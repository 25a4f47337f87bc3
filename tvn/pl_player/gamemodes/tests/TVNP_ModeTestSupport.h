// The game modes' client objects over a context of their own: models that
// are bare representations (a model without template, so that colours and
// alpha read back), the sounds played and the texts posted recorded in
// order, and the frame clock set by the test.
#pragma once

#include "PL3D_Rep.h"
#include "QI_Time.h"
#include "QR_MainObject.h"
#include "TVNP_GameMode.h"
#include "TVNP_ModeContext.h"
#include "TVNP_VisualConfig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TVNP_ModeTest
{
	// Colours of the visual configuration the tests set (and restore).
	constexpr u32 ourNeutral = 0xFF808080u;
	constexpr u32 ourFriendly = 0xFF00FF00u;
	constexpr u32 ourEnemy = 0xFFFF0000u;
	constexpr u32 ourFriendlyHighlight = 0xFF20C020u;
	constexpr u32 ourEnemyHighlight = 0xFFC02020u;
	constexpr u32 ourAssaultEnemy = 0xFFFF8000u;
	constexpr u32 ourAssaultSecondEnemy = 0xFF0080FFu;

	class Fixture : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			TVNP_VisualConfig& colors = TVNP_VisualConfig::GetInstance();
			mySavedColors = {colors.myNeutralCommandPointColor, colors.myFriendlyCommandPointColor,
				colors.myEnemyCommandPointColor, colors.mySecondEnemyCommandPointColor,
				colors.myFriendlyPlayerColors.myHighlightColor, colors.myEnemyPlayerColors.myHighlightColor};
			colors.myNeutralCommandPointColor = ourNeutral;
			colors.myFriendlyCommandPointColor = ourFriendly;
			colors.myEnemyCommandPointColor = ourAssaultEnemy;
			colors.mySecondEnemyCommandPointColor = ourAssaultSecondEnemy;
			colors.myFriendlyPlayerColors.myHighlightColor = ourFriendlyHighlight;
			colors.myEnemyPlayerColors.myHighlightColor = ourEnemyHighlight;
			mySavedTime = QI_Time::ourCurrentTime;
			QI_Time::ourCurrentTime = 100.0f;

			myContext.myVisualConfig = &colors;
			myContext.myCreateProp = [this](const char* aType, const QC_Vector3f&) -> PL3D_Rep* {
				myPropTypes.push_back(aType);
				if (myRefuseProps)
					return nullptr;
				PL3D_Rep* rep = new PL3D_Rep(PL3D_Rep::KIND_PROP);
				rep->SetModel(new QR_MainObject());
				return rep;
			};
			myContext.myPlaySound = [this](const char* aFile) { mySounds.push_back(aFile); };
			myContext.myPostGameEvent = [this](const char16_t* aText) { myTexts.push_back(aText); };
			myMode = std::make_unique<TVNP_GameMode>(myContext);
			myContext.myGameMode = myMode.get();
		}
		void TearDown() override
		{
			myMode.reset();
			TVNP_VisualConfig& colors = TVNP_VisualConfig::GetInstance();
			colors.myNeutralCommandPointColor = mySavedColors[0];
			colors.myFriendlyCommandPointColor = mySavedColors[1];
			colors.myEnemyCommandPointColor = mySavedColors[2];
			colors.mySecondEnemyCommandPointColor = mySavedColors[3];
			colors.myFriendlyPlayerColors.myHighlightColor = mySavedColors[4];
			colors.myEnemyPlayerColors.myHighlightColor = mySavedColors[5];
			QI_Time::ourCurrentTime = mySavedTime;
		}
		// Plays frames of aFrameTime seconds for aSeconds, advancing the clock.
		template <typename Step>
		void Run(f32 aSeconds, f32 aFrameTime, Step aStep)
		{
			for (f32 t = 0.0f; t < aSeconds - 1e-4f; t += aFrameTime)
			{
				QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + aFrameTime;
				aStep(aFrameTime);
			}
		}

		TVNP_ModeContext myContext;
		std::unique_ptr<TVNP_GameMode> myMode;
		std::vector<std::string> myPropTypes;
		std::vector<std::string> mySounds;
		std::vector<std::u16string> myTexts;
		bool myRefuseProps = false;
		std::vector<u32> mySavedColors;
		f32 mySavedTime = 0.0f;
	};
}

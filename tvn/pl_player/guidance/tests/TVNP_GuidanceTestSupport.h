// The guidance screens' tests: the demo's in-game GUIs in a manager of
// their own (TVNP_MessagesGuis), the frame clock stepped by hand, and a
// small test mission's single-player data: its texts ("myLocStrings"), its
// full-screen tips ("myTipTexts") and the first-time tips' settings.
#pragma once

#include "TVNP_MessagesTestSupport.h"

#include "Ice.h"
#include "LogCapture.h"
#include "QG_Event.h"
#include "QG_Widget.h"
#include "QI_Time.h"

#include <gtest/gtest.h>

namespace TVNP_GuidanceTestMission
{
	inline const char* const ourTypes =
		"CLASS LessonTexts\n{\n\tLOCTEXT myLessonMove\n\tLOCTEXT myLessonPan\n}\n"
		"CLASS Tip\n{\n\tLOCTEXT myHeader\n\tLOCTEXT myText\n\tTEXT myImage\n}\n"
		"CLASS TipList\n{\n\tTip myFirstTip\n\tTip mySecondTip\n}\n"
		"CLASS MissionStats\n{\n\tLessonTexts myLocStrings\n\tTipList myTipTexts\n}\n"
		"CLASS FirstTimeTips\n{\n\tLOCTEXT myMoveCameraText\n\tLOCTEXT myDeployUnitsText\n\tLOCTEXT myGiveOrderText\n"
		"\tLOCTEXT myDropTAText\n\tDECIMAL myMoveCameraTime\n\tDECIMAL myDeployUnitsTime\n\tDECIMAL myGiveOrderTime\n"
		"\tDECIMAL myDropTAPoints\n\tDECIMAL myTipVisibleTime\n}\n";
	// The tutorial mission's single-player data.
	inline const char* const ourMission =
		"INCLUDE guidance_types.zadiv\n"
		"MissionStats mySinglePlayerMissionStats\n{\n"
		"\tmyLocStrings\n\t{\n\t\tmyLessonMove \"Move the camera with the keys.\"\n\t\tmyLessonPan \"Pan with the mouse.\"\n\t}\n"
		"\tmyTipTexts\n\t{\n"
		"\t\tmyFirstTip\n\t\t{\n\t\t\tmyHeader \"Orders\"\n\t\t\tmyText \"Right click gives an order.\"\n\t\t\tmyImage ButtonDown\n\t\t}\n"
		"\t\tmySecondTip\n\t\t{\n\t\t\tmyHeader \"Cover\"\n\t\t\tmyText \"Houses give cover.\"\n\t\t}\n"
		"\t}\n}\n"
		"FirstTimeTips myFirstTimeTips\n{\n"
		"\tmyMoveCameraText \"Move the camera.\"\n\tmyDeployUnitsText \"Deploy units.\"\n\tmyGiveOrderText \"Give an order.\"\n"
		"\tmyDropTAText \"Drop a tactical aid.\"\n\tmyMoveCameraTime 5\n\tmyDeployUnitsTime 20\n\tmyGiveOrderTime 40\n"
		"\tmyDropTAPoints 100\n\tmyTipVisibleTime 8\n}\n";

	// The mission read from the working folder (null: it does not compile).
	inline std::unique_ptr<Ice, void (*)(Ice*)> Read()
	{
		TVNP_MessagesDataFolder::Write("guidance_types.zadiv", ourTypes);
		return TVNP_MessagesDataFolder::Read("guidance_mission", ourMission);
	}
}

// A press on aWidget as the GUI manager hands it to the screen.
inline QG_Event TVNP_PressOn(const QG_Widget* aWidget)
{
	QG_Event event(nullptr, nullptr);
	event.myWidgetId = aWidget ? aWidget->GetId() : -1;
	event.myFlags = QG_Event::FLAG_PRESS_TAKEN | QG_Event::FLAG_POINTER_OVER;
	return event;
}

// Steps the frame clock by aSeconds.
inline void TVNP_StepClock(f32 aSeconds)
{
	QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + aSeconds;
	QI_Time::ourElapsedTime = aSeconds;
}

// libFuzzer target: any bytes as a compiled mood change file. A list made
// once names the file twice; the manager loads it, registers a variable of
// every type (with their clashes), selects each frame, advances the blend
// and reads the variables back. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "Ice.h"
#include "QI_Time.h"
#include "TV3D_MoodManager.h"
#include "ZadivToIce.h"

#include "FuzzFiles.h"

#include <fstream>
#include <string>

namespace
{
	// The list, compiled from its source in the fuzz folder.
	struct MoodList
	{
		MoodList()
		{
			FuzzWorkingFolder working;
			std::ofstream("moodlist_types.zadiv", std::ios::binary)
				<< "SCRIPTCLASS MoodFileList\n{\n\tFILE\n}\nCLASS MoodLists\n{\n\tMoodFileList myList\n}\n";
			std::ofstream("moodlist.zadiv", std::ios::binary)
				<< "INCLUDE moodlist_types.zadiv\nMoodLists myLists\n{\n\tmyList\n\t{\n\t\tFILE first mood.ice\n"
				   "\t\tFILE second mood.ice\n\t}\n}\n";
			ZadivToIce::Install();
			myRoot = Ice::Create("moodlist.ice");
			ZadivToIce::Uninstall();
		}
		Ice* myRoot = nullptr;
	};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static MoodList list;
	FuzzWorkingFolder working;
	if (!FuzzWriteInput(FuzzFolder() + "/mood.ice", aData, aSize))
		return 0;
	TV3D_MoodManager moods;
	moods.LoadMoods(Ice::GetMember(list.myRoot, "myLists.myList", Ice::FAIL_SILENT));
	static const char* const names[] = {"myFog.myFogStart", "myFog.myColor", "myBloom.mySetup"};
	for (s32 type = 0; type < 3; ++type)
		moods.RegisterVariable(TV3D_MoodVariable(names[type], TV3D_MoodDataType(type)), true);
	const f32 owner[3] = {1.0f, 2.0f, 3.0f};
	for (s32 frame = -2; frame <= moods.GetFrameCount(); ++frame)
	{
		(void)moods.SetMoodFrame(frame, 1.0f);
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.5f;
		moods.Update();
		f32 color[3];
		(void)moods.GetDecimal(names[0], 4.0f);
		moods.GetRGB(names[1], owner, color);
		(void)moods.FindVariable(frame, names[2]);
	}
	moods.RegisterVariable(TV3D_MoodVariable(names[1], MOOD_DATATYPE_RGB), false);
	return 0;
}

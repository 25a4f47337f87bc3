/*
 * Reads each null of the scene with its position and rotation and files it as a door or a slot.
 * Load hands out the object only when PrivLoad has read the whole scene; a malformed entry
 * discards everything, whereas a place that finds no room is logged and left out.
 */
#include "PLCO_SlotFile.h"

#include "PLCO_SlotScene.h"
#include "ParseTool.h"
#include "QC_Debug.h"

PLCO_SlotFile::PLCO_SlotFile()
{
	mySlots.Init(8, 2);
	myDoors.Init(2, 1);
}

PLCO_SlotFile* PLCO_SlotFile::Load(const char* aFileName)
{
	PLCO_SlotFile* slotFile = new PLCO_SlotFile();
	if (!slotFile->PrivLoad(aFileName ? aFileName : ""))
	{
		delete slotFile;
		return nullptr;
	}
	return slotFile;
}

bool PLCO_SlotFile::PrivLoad(const char* aFileName)
{
	ParseTool tool;
	if (!tool.Open(aFileName))
	{
		QC_ERROR("PLCO_SlotFile::Load(): failed to open slot file '%s'", aFileName);
		return false;
	}

	QC_Str<char> name;
	while (PLCO_SlotScene::NextNull(tool, name))
	{
		float values[6];
		if (!PLCO_SlotScene::ReadKeys(tool, values, 6))
		{
			QC_ERROR("PLCO_SlotFile::Load(): null '%s' lacks its position and rotation in slot file '%s'", name.GetText(), aFileName);
			return false;
		}
		Slot slot;
		slot.myPosition.Set(values[0], values[1], values[2]);
		slot.myRotation.Set(values[3], values[4], values[5]);

		if (PLCO_SlotScene::NameIs(name, "Door"))
		{
			if (!myDoors.Add(slot))
				QC_ERROR("PLCO_SlotFile::Load(): no room for door in slot file '%s'", aFileName);
			// Doors skip the optional lines below, so their index and texts keep the defaults.
			continue;
		}

		QC_Str<char> line;
		QC_Str<char> word;
		QC_Str<char> rest;
		// The line is only peeked at, because without a SlotRepIndex it belongs to what NextNull
		// reads next.
		if (tool.PeekLine(line))
		{
			ParseTool::SplitLine(line, word, rest);
			if (word == "SlotRepIndex")
			{
				tool.ReadLine(line);
				// -1 is accepted and equals the default for a slot without an index.
				if (!PLCO_SlotScene::ParseInt(rest, slot.myRepIndex) || slot.myRepIndex < -1)
				{
					QC_ERROR("PLCO_SlotFile::Load(): bad SlotRepIndex '%s' in slot file '%s'", rest.GetText(), aFileName);
					return false;
				}
				if (!PrivReadText(tool, slot.myText1) || !PrivReadText(tool, slot.myText2))
				{
					QC_ERROR("PLCO_SlotFile::Load(): slot '%s' lacks its texts in slot file '%s'", name.GetText(), aFileName);
					return false;
				}
			}
		}
		if (!mySlots.Add(slot))
			QC_ERROR("PLCO_SlotFile::Load(): no room for slot '%s' in slot file '%s'", name.GetText(), aFileName);
	}
	return true;
}

// The first word of the line is dropped unchecked, so the two texts are told apart by their order
// alone.
bool PLCO_SlotFile::PrivReadText(ParseTool& aTool, QC_Str<char>& aTextOut)
{
	QC_Str<char> line;
	if (!aTool.ReadLine(line))
		return false;
	ParseTool::GetRest(line, aTextOut);
	return true;
}

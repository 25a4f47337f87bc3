/*
 * Shows the advanced graphics settings as a list driven by one table, in which each line knows how
 * to show and store its value. Activate builds the rows from the working options shared with the
 * basic graphics page, and UpdateDependentOptions then greys out what other choices rule out.
 * Edits stay in the widgets until ApplyOptions copies them to the working options and asks the
 * basic page to apply them. Revert and reload both work by running Activate again.
 */
#include "PL_OptionsVisualAdvancedHandler.h"

#include "PL_FrontEndWidgets.h"
#include "PL_OptionsPages.h"
#include "PL_OptionsVisualHandler.h"
#include "PL_ScreenSwitch.h"

#include "Ice.h"
#include "PLCO_GameOptions.h"
#include "PLP_Player.h"
#include "QC_StringUtil.h"
#include "QG_Button.h"
#include "QG_CheckBox.h"
#include "QG_ComboBox.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_OptionList.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace PL_FrontEndWidgets;

namespace
{
	using Display = PL_FrontEndContext::DisplayInfo;
	using Options = PLCO_GameOptions;

	// These tables turn a chosen line back into the value to store, so each needs the same length
	// and order as the value keys of its line below.
	const u32 locRefreshRates[] = {60, 72, 75, 85, 120};
	const u32 locFsaaStored[] = {0, 2, 4, 9, 17};
	const u32 locAnisoStored[] = {0, 2, 4, 16};

	// One line: a check line has a switch (or the one plain flag), a
	// choice line its value keys ("#" before a key: the text as it is),
	// the shown line of the options and the store of a chosen line.
	struct locAdvancedLine
	{
		const char* myKey;
		PLCO_GraphicsSwitch Options::* mySwitch;
		std::vector<const char*> (*myValues)(const Display&);
		s32 (*myShown)(const Options&, const Display&);
		void (*myStore)(Options&, s32 anIndex);
	};

	std::vector<const char*> locTexQual(const Display&) { return {"TexQual_low", "TexQual_med", "TexQual_high"}; }

	template <auto Member>
	s32 locShownValue(const Options& anOptions, const Display&)
	{
		return s32((anOptions.*Member).myValue);
	}
	// The chosen index itself is the stored value: picking "TexQual_high" stores 2. Reordering the
	// keys of such a line would change the meaning of profiles already saved.
	template <auto Member>
	void locStoreIndex(Options& anOptions, s32 anIndex)
	{
		using T = decltype((anOptions.*Member).myValue);
		(anOptions.*Member).myValue = T(anIndex);
	}

// The variadic part is there for the commas inside a lambda's braced list, which the preprocessor
// takes as argument separators; __VA_ARGS__ joins the pieces again.
#define LOC_CHOICE(key, member, ...) \
	{key, nullptr, __VA_ARGS__, &locShownValue<&Options::member>, &locStoreIndex<&Options::member>}
#define LOC_CHECK(key, member) {key, &Options::member, nullptr, nullptr, nullptr}

	// Table order is row order in the list, and ApplyOptions pairs the two by index. Every choice
	// line must return at least one key, because Activate clamps the shown index to the last
	// entry.
	const locAdvancedLine locAdvancedLines[] = {
		{"PS", nullptr,
			[](const Display& aDisplay) {
				// "PS_HIGH" is offered only if the display supports a version above 0. A stored
				// version 2 with a maximum of 3 shows as 2, which Activate clamps to the last
				// entry, 1.
				std::vector<const char*> values = {"PS_LOW"};
				if (aDisplay.myMaxPixelShaderVersion > 0)
					values.push_back("PS_HIGH");
				return values;
			},
			[](const Options& anOptions, const Display& aDisplay) {
				return std::min(anOptions.myUsePixelShaderVersion, aDisplay.myMaxPixelShaderVersion);
			},
			[](Options& anOptions, s32 anIndex) { anOptions.myUsePixelShaderVersion = anIndex; }},
		{"RefreshRate", nullptr,
			[](const Display&) { return std::vector<const char*>{"#60 Hz", "#72 Hz", "#75 Hz", "#85 Hz", "#120 Hz"}; },
			[](const Options& anOptions, const Display&) {
				// A rate that is not in the table, such as 100, is shown as the first line, 60 Hz.
				for (s32 i = 0; i < 5; ++i)
					if (locRefreshRates[i] == anOptions.myRefreshRate)
						return i;
				return 0;
			},
			[](Options& anOptions, s32 anIndex) { anOptions.myRefreshRate = locRefreshRates[anIndex]; }},
		LOC_CHOICE("PhysDetail", myPhysicsDetail, &locTexQual),
		LOC_CHOICE("TQuality", myTextureQuality, &locTexQual),
		LOC_CHOICE("TerrainTQuality", myTerrainTextureQuality, &locTexQual),
		LOC_CHOICE("UITexQual", myUITextureQuality,
			[](const Display&) { return std::vector<const char*>{"Compressed", "Uncompressed"}; }),
		LOC_CHOICE("WQuality", myWaterQuality,
			[](const Display&) { return std::vector<const char*>{"TexQual_low", "TexQual_high"}; }),
		LOC_CHOICE("SQuality", myShadowQuality,
			[](const Display&) { return std::vector<const char*>{"Shad_none", "Shad_complex"}; }),
		LOC_CHOICE("ObjectLODLevel", myObjectLODLevelDistance,
			[](const Display&) {
				return std::vector<const char*>{"GraphicsDetail_VeryLow", "GraphicsDetail_Low", "GraphicsDetail_Med",
					"GraphicsDetail_High", "GraphicsDetail_VeryHigh"};
			}),
		LOC_CHOICE("MeshLODLevel", myObjectLODLevelMeshLOD,
			[](const Display&) { return std::vector<const char*>{"GraphicsDetail_Low", "GraphicsDetail_High"}; }),
		LOC_CHOICE("UnitTracksLength", myUnitTracksLength,
			[](const Display&) { return std::vector<const char*>{"VeryShort", "Short", "Medium", "Long", "VeryLong"}; }),
		{"WRefSize", nullptr, [](const Display&) { return std::vector<const char*>{"#256", "#512", "#768", "#1024"}; },
			[](const Options& anOptions, const Display&) { return s32(anOptions.myWaterReflectionSize.myValue / 256) - 1; },
			[](Options& anOptions, s32 anIndex) { anOptions.myWaterReflectionSize.myValue = u32(anIndex + 1) * 256; }},
		{"FSAA", nullptr,
			[](const Display& aDisplay) {
				// Entries are added in rising order, so an index means the same level whatever the
				// limit. With a limit of 4 the list ends at "FSAA_4x", and a stored 17 maps to 4
				// and is clamped to 2.
				std::vector<const char*> values = {"FSAA_none"};
				const u32 limit = aDisplay.myMaxFSAA;
				if (limit > 1)
					values.push_back("FSAA_2x");
				if (limit > 3)
					values.push_back("FSAA_4x");
				if (limit > 8)
					values.push_back("FSAA_8x");
				if (limit > 16)
					values.push_back("FSAA_16x");
				return values;
			},
			[](const Options& anOptions, const Display&) {
				const u32 v = anOptions.myFSAA.myValue;
				// The thresholds undo locFsaaStored: index 3 stores 9, and 9 is above 8 but not
				// above 16, which gives 3 again.
				return v > 16 ? 4 : v > 8 ? 3 : v > 3 ? 2 : v > 1 ? 1 : 0;
			},
			[](Options& anOptions, s32 anIndex) { anOptions.myFSAA.myValue = locFsaaStored[anIndex]; }},
		{"Aniso", nullptr, [](const Display&) { return std::vector<const char*>{"AF_none", "AF_2x", "AF_4x", "AF_16x"}; },
			[](const Options& anOptions, const Display&) {
				const u32 v = anOptions.myAnisotropicFiltering.myValue;
				return v > 7 ? 3 : v > 3 ? 2 : v > 1 ? 1 : 0;
			},
			[](Options& anOptions, s32 anIndex) { anOptions.myAnisotropicFiltering.myValue = locAnisoStored[anIndex]; }},
		LOC_CHOICE("MaxFPS", myMaxFPS,
			[](const Display&) { return std::vector<const char*>{"MaxFPSNone", "MaxFPS15", "MaxFPS20", "MaxFPS30"}; }),
		{"VSync", nullptr, nullptr, nullptr, nullptr},
		LOC_CHECK("UseHighestLod", myUseHighestLod),
		LOC_CHECK("RenderWindows", myDisplayWindowsMesh),
		LOC_CHECK("RenderDetails", myDisplayDetailMesh),
		LOC_CHECK("UseWreckFx", myWreckFxFlag),
		LOC_CHECK("UnitTracks", myUnitTracksFlag),
		LOC_CHECK("Decals", myDecalsFlag),
		LOC_CHECK("Autoprops", myAutopropsFlag),
		LOC_CHECK("Grass", myGrassFlag),
		LOC_CHECK("HQTerrain", myHighQualityTerrainFlag),
		LOC_CHECK("Craters", myCratersFlag),
		LOC_CHECK("WRClouds", myWaterReflectClouds),
		LOC_CHECK("WRUnits", myWaterReflectUnits),
		LOC_CHECK("WRProps", myWaterReflectProps),
		LOC_CHECK("WREffects", myWaterReflectEffects),
		LOC_CHECK("WTrails", myWaterTrailsFlag),
		LOC_CHECK("Roads", myRoadsFlag),
		LOC_CHECK("Clouds", myCloudsFlag),
		LOC_CHECK("ZF", myZFeatherFlag),
		LOC_CHECK("PostFX", myPostFXFlag),
		LOC_CHECK("PostFXSS", myPostFXSoftShadowsFlag),
		LOC_CHECK("PostFXBloom", myPostFXBloomFlag),
		LOC_CHECK("PostFXHH", myPostFXHeatHazeFlag),
		LOC_CHECK("TreeShad", mySpeedTreeShadowsFlag),
		LOC_CHECK("TreeHQShad", mySpeedtreeHQShadersFlag),
		LOC_CHECK("TransAA", myTransparencyAAFlag),
		LOC_CHECK("ParticlePhys", myParticlePhysicsFlag),
		LOC_CHECK("CloudShadows", myCloudShadowsFlag),
		LOC_CHECK("QuadCoreLineOfSight", myQuadCoreLineOfSight),
		LOC_CHECK("MulticoreExplosionDebris", myExplosionDebris),
		LOC_CHECK("", myHighResVideoRecording),
	};
#undef LOC_CHOICE
#undef LOC_CHECK

	constexpr s32 locLineCount = s32(sizeof(locAdvancedLines) / sizeof(locAdvancedLines[0]));

	bool locIsCheck(const locAdvancedLine& aLine) { return aLine.myValues == nullptr; }

	bool& locFlag(Options& anOptions, const locAdvancedLine& aLine)
	{
		// VSync is the one check line without a switch member, as its option is a plain bool. Call
		// this for check lines only: a choice line has no switch either and would also end up at
		// the VSync flag.
		return aLine.mySwitch ? (anOptions.*aLine.mySwitch).myValue : anOptions.myVSyncFlag;
	}

	std::u16string locAdvancedText(const Ice* aTexts, const char* aKey)
	{
		std::u16string text;
		if (aKey[0] == '#')
		{
			// The text after "#" is used as it stands, neither looked up nor upper-cased. The u8
			// cast avoids sign extension.
			for (const char* c = aKey + 1; *c; ++c)
				text += char16_t(u8(*c));
			return text;
		}
		// A key without a text gives an empty string, which is passed over by the in-place
		// upper-casing.
		const char16_t* loc = Ice::GetMemberValueLocString(aTexts, aKey, Ice::FAIL_SILENT);
		text = loc ? loc : u"";
		if (!text.empty())
			QC_WideUpperCase(text.data(), u32(text.size()));
		return text;
	}

	bool locPressedOn(const QG_Event& anEvent, const char* aName)
	{
		return anEvent.myWidgetId == Id(aName) && (anEvent.myFlags & FLAG_PRESSED);
	}
}

PL_OptionsVisualAdvancedHandler::PL_OptionsVisualAdvancedHandler(const PL_FrontEndContext& aContext)
	: QG_Handler(aContext.myManager, "OptionsGraphicsAdvanced")
	, myContext(aContext)
{
}

// The index returned also serves as the row number, because Activate clears the list and adds
// exactly one row per table line. Strings are compared by content, and an unknown key gives -1.
s32 PL_OptionsVisualAdvancedHandler::FindLine(const char* aKey)
{
	for (s32 i = 0; i < locLineCount; ++i)
		if (std::string(locAdvancedLines[i].myKey) == aKey)
			return i;
	return -1;
}

s32 PL_OptionsVisualAdvancedHandler::GetLineCount()
{
	return locLineCount;
}

// Builds the list anew on every call, so changes not yet applied are dropped. It returns true even
// when the list or the working options are missing.
bool PL_OptionsVisualAdvancedHandler::Activate()
{
	// Cleared first so that a failed lookup does not leave a pointer from an earlier activation
	// for UpdateDependentOptions.
	myList = nullptr;
	PLCO_GameOptions* working = PL_OptionsVisualHandler::ourWorkingOptions;
	if (Find(myGui, "myOptionList", myList) && working)
	{
		myList->Clear();
		myDisplay = {};
		auto* page = myManager ? dynamic_cast<PL_OptionsVisualHandler*>(myManager->GetHandler(Id("OptionsGraphicsBasic")))
							   : nullptr;
		// Without the basic page the memory is set to the high-detail mark, so the check against
		// that mark does not disable the top texture entry.
		if (page)
			(void)page->ReadDisplay(myDisplay);
		else
			myDisplay.myPhysicalMemory = PL_OptionsVisualHandler::HIGH_DETAIL_MEMORY;
		const Ice* texts = Ice::GetMember(myContext.myGameText, "myOptions", Ice::FAIL_SILENT);
		for (const locAdvancedLine& line : locAdvancedLines)
		{
			// The line with the empty key has no text of its own in the game texts and gets a
			// fixed label.
			const std::u16string label
				= line.myKey[0] ? locAdvancedText(texts, line.myKey) : std::u16string(u"HIGH RESOLUTION VIDEO RECORDING");
			if (locIsCheck(line))
			{
				myList->AddCheckBox(label.c_str(), locFlag(*working, line));
				continue;
			}
			const std::vector<const char*> keys = line.myValues(myDisplay);
			// All strings are stored before any c_str is taken. Growing this vector can move short
			// strings together with their characters, which would leave earlier pointers dangling.
			std::vector<std::u16string> values;
			for (const char* key : keys)
				values.push_back(locAdvancedText(texts, key));
			std::vector<const char16_t*> entries;
			for (const std::u16string& value : values)
				entries.push_back(value.c_str());
			const s32 shown = std::clamp(line.myShown(*working, myDisplay), 0, s32(entries.size()) - 1);
			myList->AddComboBox(label.c_str(), entries, shown);
		}
		// Cloud shadows need the Direct3D 10 contract.
		if (!PLCO_GameOptions::IsD3D10Available() && !working->myDX10Flag.myValue)
		{
			// UpdateDependentOptions never touches this line, so it stays disabled until the list
			// is built again. The working flag is cleared too, so the options match the box.
			PrivDisableLine("CloudShadows");
			working->myCloudShadowsFlag.myValue = false;
		}
	}
	UpdateDependentOptions();
	return true;
}

void PL_OptionsVisualAdvancedHandler::PrivDisableLine(const char* aKey)
{
	const QG_OptionList::Row* row = myList ? myList->GetRow(FindLine(aKey)) : nullptr;
	if (!row)
		return;
	if (row->myCheckBox)
	{
		// Disabling also removes the tick, and PrivEnableLine does not bring it back. A combo box
		// keeps its selection.
		row->myCheckBox->SetChecked(false);
		row->myCheckBox->SetState(STATE_DISABLED);
	}
	if (row->myComboBox)
		row->myComboBox->SetState(STATE_DISABLED);
}

void PL_OptionsVisualAdvancedHandler::PrivEnableLine(const char* aKey)
{
	const QG_OptionList::Row* row = myList ? myList->GetRow(FindLine(aKey)) : nullptr;
	if (!row)
		return;
	if (row->myCheckBox)
		row->myCheckBox->SetState(STATE_NORMAL);
	if (row->myComboBox)
		row->myComboBox->SetState(STATE_NORMAL);
}

bool PL_OptionsVisualAdvancedHandler::PrivIsChecked(const char* aKey) const
{
	const QG_OptionList::Row* row = myList ? myList->GetRow(FindLine(aKey)) : nullptr;
	return row && row->myCheckBox && row->myCheckBox->IsChecked();
}

s32 PL_OptionsVisualAdvancedHandler::PrivSelection(const char* aKey) const
{
	const QG_OptionList::Row* row = myList ? myList->GetRow(FindLine(aKey)) : nullptr;
	return row && row->myComboBox ? row->myComboBox->GetSelectedIndex() : -1;
}

void PL_OptionsVisualAdvancedHandler::UpdateDependentOptions()
{
	if (!myList)
		return;
	// A missing row gives -1, which counts as the low shader setting.
	const bool shaderFlag = PrivSelection("PS") > 0;
	for (const char* key : {"Craters", "ZF", "PostFX", "PostFXSS", "PostFXBloom", "PostFXHH", "TransAA"})
		shaderFlag ? PrivEnableLine(key) : PrivDisableLine(key);
	// Read after the shader pass, which may just have unticked PostFX. With PS at 0 the flag is
	// therefore false and its three sub-lines stay disabled; with PS at 1 and PostFX unticked,
	// this loop disables what the first one enabled.
	const bool postFxFlag = PrivIsChecked("PostFX");
	for (const char* key : {"PostFXSS", "PostFXBloom", "PostFXHH"})
		postFxFlag ? PrivEnableLine(key) : PrivDisableLine(key);
	// Craters need both the shader setting and high-quality terrain, so this test overrides what
	// the first loop did for them.
	if (PrivIsChecked("HQTerrain") && shaderFlag)
		PrivEnableLine("Craters");
	else
		PrivDisableLine("Craters");

	const u64 memory = myDisplay.myPhysicalMemory;
	const QG_OptionList::Row* textures = myList->GetRow(FindLine("TQuality"));
	const QG_OptionList::Row* terrain = myList->GetRow(FindLine("TerrainTQuality"));
	QG_ComboBox* textureCombo = textures ? textures->myComboBox : nullptr;
	QG_ComboBox* terrainCombo = terrain ? terrain->myComboBox : nullptr;
	// The item counts are tested before an entry is disabled by index. Nothing in this method
	// enables an entry again; that takes a rebuild of the list.
	if (memory < PL_OptionsVisualHandler::MEDIUM_DETAIL_MEMORY)
	{
		if (textureCombo && textureCombo->GetItemCount() > 1)
			textureCombo->DisableItem(1);
		if (terrainCombo && terrainCombo->GetItemCount() > 2)
			terrainCombo->DisableItem(2);
	}
	if (memory < PL_OptionsVisualHandler::HIGH_DETAIL_MEMORY && textureCombo && textureCombo->GetItemCount() > 2)
		textureCombo->DisableItem(2);
}

bool PL_OptionsVisualAdvancedHandler::ApplyOptions()
{
	PLCO_GameOptions* working = PL_OptionsVisualHandler::ourWorkingOptions;
	if (Find(myGui, "myOptionList", myList) && working)
	{
		for (s32 i = 0; i < locLineCount; ++i)
		{
			const locAdvancedLine& line = locAdvancedLines[i];
			const QG_OptionList::Row* row = myList->GetRow(i);
			if (!row)
				continue;
			// Disabled rows are read as well: a box unticked by PrivDisableLine is stored as
			// false. A row whose control does not match its line is passed over.
			if (locIsCheck(line) && row->myCheckBox)
				locFlag(*working, line) = row->myCheckBox->IsChecked();
			else if (!locIsCheck(line) && row->myComboBox)
			{
				const s32 index = row->myComboBox->GetSelectedIndex();
				// With nothing selected the index is negative, and the range test keeps it away
				// from the store functions, which index their tables unchecked.
				if (index >= 0 && index < row->myComboBox->GetItemCount())
					line.myStore(*working, index);
			}
		}
	}
	auto* page = myManager ? dynamic_cast<PL_OptionsVisualHandler*>(myManager->GetHandler(Id("OptionsGraphicsBasic")))
						   : nullptr;
	// Without the basic page the changes stay in the working options and the call still succeeds.
	if (!page)
		return true;
	page->myReReadFlag = true;
	return page->ApplyOrRevert();
}

bool PL_OptionsVisualAdvancedHandler::HandleEvent(QG_Event& anEvent)
{
	// The two page buttons react to the press flag, so they are handled before events without the
	// activation flag are turned away.
	if (locPressedOn(anEvent, "myButton_Basic"))
	{
		PL_OptionsPages::ShowPage(myContext, "OptionsGraphicsBasic");
		return true;
	}
	if (locPressedOn(anEvent, "myButton_Advanced"))
	{
		PL_OptionsPages::ShowPage(myContext, "OptionsGraphicsAdvanced");
		return true;
	}
	if (!(anEvent.myFlags & FLAG_ACTIVATED))
		return true;
	if (anEvent.myWidgetId == Id("myButton_Revert"))
	{
		PL_OptionsPages::Ask(myContext, "myRevert", this);
		return true;
	}
	if (anEvent.myWidgetId == Id("myButton_Apply"))
		return ApplyOptions();
	// Every row control carries the list's id: re-check the dependencies.
	if (myList && anEvent.myWidgetId == myList->GetId())
		UpdateDependentOptions();
	return true;
}

void PL_OptionsVisualAdvancedHandler::OnQuestionResponse(s32 aKind)
{
	// Running Activate again refills the rows from the working options, which drops edits that
	// were never applied.
	if (aKind == TVNVORN_GenericQuestion::KIND_YES)
		(void)Activate();
}

bool PL_OptionsVisualAdvancedHandler::Update()
{
	if (!myReloadFlag)
		return true;
	// Cleared before the work, so one request causes one reload.
	myReloadFlag = false;
	auto* page = myManager ? dynamic_cast<PL_OptionsVisualHandler*>(myManager->GetHandler(Id("OptionsGraphicsBasic")))
						   : nullptr;
	// The live options are copied over the working ones first, because Activate fills the rows
	// from the working set.
	if (page)
		page->GetWorkingOptions() = page->GetLiveOptions();
	return Activate();
}

/*
 * Checks the mod list against real folders copied into a temporary home and against stub mods that
 * count their calls. A typical test puts fixture folders in place, populates a list from them,
 * then switches the current mod by the hash of its name. The outcome is read back from the list
 * itself or, for archives, from whether a marker file can be found. Folders have to be copied
 * before Populate, because that call is what turns them into mods.
 */
#include "PLCO_UserFolderFixture.h"

#include "PLCO_ModList.h"
#include "QC_Hash.h"
#include "QC_Str.h"
#include "QF_File.h"
#include "TVNO_Mod.h"
#include "TVNO_UserMod.h"

#include <cstdio>

namespace
{
	class PLCO_ModListTest : public PLCO_UserFolderTest
	{
	protected:
		// The fixture mods in the user's mods folder and, when asked, the
		// fixture system mods in the system data folder.
		void InstallMods(const char* aFixture, bool aSystemFlag)
		{
			CopyFolder(FixturePath(aFixture), ModsFolder());
			if (aSystemFlag)
				CopyFolder(FixturePath("sysmods"), System() + "/Torvane/Mods");
		}

		static std::vector<std::string> Names(const PLCO_ModList& aList)
		{
			std::vector<std::string> names;
			for (s32 i = 0; i < aList.GetCount(); ++i)
				names.push_back(aList.GetMod(i)->GetName());
			return names;
		}
	};

	// A mod that counts the calls it gets and answers as told.
	class CountingMod : public TVNO_Mod
	{
	public:
		CountingMod(const char* aName, bool aDeactivateFlag)
			: myDeactivateFlag(aDeactivateFlag)
		{
			myName = aName;
			// The id is the hash of the name, as for user mods, so
			// SetCurrentMod(QC_HashString("second")) finds this object.
			myId = QC_HashString(aName);
		}
		bool Activate() override
		{
			++myActivations;
			return true;
		}
		bool Deactivate() override
		{
			// Counted before the answer is given, so a refused deactivation still shows up as one
			// call.
			++myDeactivations;
			return myDeactivateFlag;
		}

		bool myDeactivateFlag;
		int myActivations = 0;
		int myDeactivations = 0;
	};

	// Tells whether a mod's archive is mounted by looking for a file the tests expect only in that
	// archive: "alpha" becomes marker/alpha.txt.
	bool Mounted(const char* aMarker)
	{
		return QF_File::GetFileInfo((std::string("marker/") + aMarker + ".txt").c_str());
	}
}

TEST_F(PLCO_ModListTest, TheBaseGameIsModZeroNamedTvn)
{
	TVNO_Mod base;
	EXPECT_EQ(base.GetId(), 0u);
	EXPECT_STREQ(base.GetName(), "TVN");
	EXPECT_EQ(std::u16string(base.GetLocName()), u"TVN");
	EXPECT_STREQ(base.GetArchivePath(), "");
	EXPECT_FALSE(base.IsUserMod());
	EXPECT_TRUE(base.Activate());
	EXPECT_TRUE(base.Deactivate());
}

TEST_F(PLCO_ModListTest, AUserModReadsItsDescriptionFromItsFolder)
{
	InstallMods("mods", false);
	TVNO_UserMod* alpha = TVNO_UserMod::Create("Alpha");
	ASSERT_NE(alpha, nullptr);
	EXPECT_STREQ(alpha->GetName(), "AlphaMod");
	// Name and id come from the mod's description, not from its folder: the folder is Alpha, the
	// mod AlphaMod.
	EXPECT_EQ(alpha->GetId(), QC_HashString("AlphaMod"));
	EXPECT_EQ(std::u16string(alpha->GetLocName()), u"Alpha \u00c4ra");
	EXPECT_EQ(std::string(alpha->GetArchivePath()), ModsFolder() + "Alpha/Alpha.sdf");
	EXPECT_TRUE(alpha->IsUserMod());
	// Create hands the object to the caller, who has to delete it.
	delete alpha;

	// Without a localisation table the display name is empty.
	TVNO_UserMod* beta = TVNO_UserMod::Create("Beta");
	ASSERT_NE(beta, nullptr);
	EXPECT_STREQ(beta->GetName(), "BetaMod");
	EXPECT_EQ(std::u16string(beta->GetLocName()), u"");
	delete beta;
}

TEST_F(PLCO_ModListTest, FoldersThatAreNotModsGiveNoMod)
{
	InstallMods("mods", false);
	LogCapture log;
	// "Alpha/../Beta" would resolve to a folder that loads when named directly, so a null result
	// shows that the form of the name is refused, not just a folder that cannot be found.
	const char* const folders[] = {"Broken", "NoInfo", "Missing", "..", "Alpha/../Beta", "", "/Alpha"};
	for (const char* folder : folders)
		EXPECT_EQ(TVNO_UserMod::Create(folder), nullptr) << folder;
	EXPECT_EQ(TVNO_UserMod::Create(nullptr), nullptr);
}

TEST_F(PLCO_ModListTest, TheListHoldsTheBaseGameThenTheModsInNameOrder)
{
	InstallMods("mods", true);
	ASSERT_TRUE(PLCO_ModList::Create());
	PLCO_ModList* list = PLCO_ModList::GetInstance();
	ASSERT_NE(list, nullptr);
	ASSERT_TRUE(list->Populate());
	for (s32 i = 0; i < list->GetCount(); ++i)
		std::printf("mod %d: %s (%08x) %s\n", i, list->GetMod(i)->GetName(), list->GetMod(i)->GetId(), list->GetMod(i)->GetArchivePath());

	// The user's Alpha hides the system copy of the same folder.
	EXPECT_EQ(Names(*list), (std::vector<std::string>{"TVN", "AlphaMod", "BetaMod", "GammaMod"}));
	// Populate leaves the base game current; no mod is chosen by merely being found.
	EXPECT_EQ(list->GetCurrentMod(), list->GetMod(0));
	// Gamma exists only among the system mods, so its archive path keeps the system root.
	EXPECT_EQ(std::string(list->GetMod(3)->GetArchivePath()), System() + "/Torvane/Mods/Gamma/Gamma.sdf");
	EXPECT_TRUE(list->HasMod(0));
	EXPECT_TRUE(list->HasMod(QC_HashString("GammaMod")));
	// The hidden system copy carries a name of its own, so its id would be found here if both
	// Alpha folders had been listed.
	EXPECT_FALSE(list->HasMod(QC_HashString("AlphaSystemCopy")));
	QC_Str<char> name("stale");
	EXPECT_STREQ(list->GetModName(QC_HashString("BetaMod"), name), "BetaMod");
	// An unknown id gives empty text, not the "BetaMod" left over from the call before.
	EXPECT_STREQ(list->GetModName(12345, name), "");

	// Populating again builds the same list, not a longer one.
	ASSERT_TRUE(list->Populate());
	// The base game and three mods; a second pass that appended without clearing would give more
	// than four.
	EXPECT_EQ(list->GetCount(), 4);
}

TEST_F(PLCO_ModListTest, AModsFolderOfPlainFilesGivesTheBaseGameAlone)
{
	InstallMods("plainmods", false);
	PLCO_ModList list;
	ASSERT_TRUE(list.Populate());
	EXPECT_EQ(Names(list), (std::vector<std::string>{"TVN"}));
}

TEST_F(PLCO_ModListTest, SwitchingModsMountsTheNewArchiveAndUnmountsTheOld)
{
	InstallMods("mods", false);
	PLCO_ModList list;
	ASSERT_TRUE(list.Populate());
	// Populating only reads descriptions; an archive is mounted when its mod becomes current.
	EXPECT_FALSE(Mounted("alpha"));
	ASSERT_TRUE(list.SetCurrentMod(QC_HashString("AlphaMod")));
	EXPECT_TRUE(Mounted("alpha"));
	ASSERT_TRUE(list.SetCurrentMod(QC_HashString("BetaMod")));
	EXPECT_FALSE(Mounted("alpha"));
	EXPECT_TRUE(Mounted("beta"));
	// Id 0 goes back to the base game, whose archive path is empty, so Beta is unmounted and
	// nothing takes its place.
	ASSERT_TRUE(list.SetCurrentMod(0));
	EXPECT_FALSE(Mounted("beta"));
	EXPECT_EQ(list.GetCurrentMod()->GetId(), 0u);
}

TEST_F(PLCO_ModListTest, SetCurrentModCallsTheModsOnlyForARealSwitch)
{
	struct Case
	{
		const char* myName;
		const char* myTarget; // name of the mod asked for
		bool myRefuseFlag; // the current mod refuses to deactivate
		bool myResult;
		const char* myCurrentAfter;
		int myDeactivations; // of the first mod
		int myActivations; // of the second mod
	};
	// In the refused case first answers false to Deactivate, so the switch stops there: second
	// gets no Activate, first stays current and the result is false. Asking for the mod that is
	// already current succeeds without a call to either.
	const Case cases[] = {
		{"switch", "second", false, true, "second", 1, 1},
		{"same mod", "first", false, true, "first", 0, 0},
		{"unknown id", "nobody", false, false, "first", 0, 0},
		{"refused", "second", true, false, "first", 1, 0},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myName);
		PLCO_ModList list;
		CountingMod* first = new CountingMod("first", !test.myRefuseFlag);
		CountingMod* second = new CountingMod("second", true);
		// The mods are handed over to the list; the test does not delete them.
		ASSERT_TRUE(list.AddMod(first));
		ASSERT_TRUE(list.AddMod(second));
		ASSERT_TRUE(list.SetCurrentMod(first->GetId()));
		// Making first current has activated it once. Starting again from zero lets the later
		// check show that it is not activated anew, not even after a refusal.
		first->myActivations = 0;
		EXPECT_EQ(list.SetCurrentMod(QC_HashString(test.myTarget)), test.myResult);
		EXPECT_STREQ(list.GetCurrentMod()->GetName(), test.myCurrentAfter);
		EXPECT_EQ(first->myDeactivations, test.myDeactivations);
		EXPECT_EQ(first->myActivations, 0);
		EXPECT_EQ(second->myActivations, test.myActivations);
	}
}

TEST_F(PLCO_ModListTest, AModWhoseArchiveIsGoneFailsToActivateButStaysCurrent)
{
	InstallMods("mods", false);
	PLCO_ModList list;
	ASSERT_TRUE(list.Populate());
	// Removed after Populate, so the list still knows the mod and only the mounting can fail.
	fs::remove(ModsFolder() + "Beta/Beta.sdf");
	LogCapture log;
	EXPECT_FALSE(list.SetCurrentMod(QC_HashString("BetaMod")));
	// A failed activation is not rolled back: the list has already moved on to Beta, and the false
	// result is the caller's only sign of it.
	EXPECT_STREQ(list.GetCurrentMod()->GetName(), "BetaMod");
	// Leaving a mod whose archive was never mounted still succeeds.
	EXPECT_TRUE(list.SetCurrentMod(0));
}

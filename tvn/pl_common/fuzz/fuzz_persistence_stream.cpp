// libFuzzer target: any bytes as a persistence stream. Reads them into the
// loaded databases and looks every record up; then runs a whole load with a
// type that has every member kind, re-creates objects from it, finishes the
// load and saves them again. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "PLCO_Persistent.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "QF_File.h"

#include "FuzzFiles.h"
#include "FuzzPersistence.h"

#include <string>

namespace
{
	// Three s32 values saved as one raw memory member, so the fuzzer can offer a record whose
	// length does not match these 12 bytes.
	struct Record
	{
		s32 myValues[3];
	};

	class FuzzThing : public PLCO_Persistent<FuzzThing>
	{
	public:
		static constexpr const char* ourPersistentTypeName = "FuzzThing";

		explicit FuzzThing(u32 anId)
			: PLCO_Persistent<FuzzThing>(anId)
		{
			AddMemoryMember("myRecord", &myRecord);
			AddTimeMember("myTime", &myTime);
			AddPointerMember("myOther", &myOther);
			AddStringMember("myText", &myText);
			AddLocStringMember("myTitle", &myTitle);
			// Stays last. The five registrations above must exist before it runs, and the
			// constructor body comes after the default member initialisers, so a loaded value is
			// not overwritten by them.
			LoadMembers();
		}

		bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override
		{
			(void)aMember.GetIntParameter("myKind");
			(void)aMember.GetFloatParameter("myDistance");
			(void)aMember.GetBoolParameter("myFlag");
			(void)aMember.GetTextParameter();
			(void)aMember.GetPointer("myTarget");
			// Key 13 returns false so that input can reach the refusal of a dynamic member as well
			// as its acceptance.
			return aMember.GetKey() != 13;
		}

		Record myRecord = {{1, 2, 3}};
		f32 myTime = -1.0f;
		PLCO_PersistentBase* myOther = nullptr;
		QC_Str<char> myText;
		QC_Str<char16_t> myTitle;
	};

	// The first five are the names FuzzThing registers; the last two are not, so the lookups also
	// run with unregistered names.
	const char* const ourNames[] = {"myRecord", "myTime", "myOther", "myText", "myTitle", "abc", ""};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	// libFuzzer calls this function many times in one process, so the clock and the type are set
	// up once, in a static initialiser.
	static bool ourReadyFlag = [] {
		FuzzSetFixedClock(50.0f);
		PLCO_PersistentInstanceManager<FuzzThing>::Register();
		return true;
	}();
	(void)ourReadyFlag;

	const std::string input = FuzzFolder() + "/input.bin";
	if (!FuzzWriteInput(input, aData, aSize))
		return 0;

	{
		QF_File file;
		if (!file.Open(input.c_str(), QF_File::MODE_READ))
			return 0;
		PLCO_PersistenceLoadedDatabases* databases = PLCO_PersistenceManager::LoadDatabases(file);
		// A null result skips the loop, and deleting null afterwards does nothing.
		for (s32 i = 0; databases && i < databases->Count(); ++i)
		{
			const PLCO_PersistenceDatabaseRead* database = (*databases)[i];
			// Ids 1 to 3 are those the objects below use; 0 is one they never use.
			for (u32 id = 0; id < 4; ++id)
			{
				const PLCO_PersistenceDatabaseReadLump* lump = database->FindLump(id);
				if (!lump)
					continue;
				for (const char* name : ourNames)
				{
					(void)lump->FindMemoryRecord(name);
					(void)lump->FindStringRecord(name);
					(void)lump->FindLocStringRecord(name);
					(void)lump->FindPointerRecord(name);
					(void)lump->FindTimeRecord(name);
				}
			}
		}
		delete databases;
	}

	{
		QF_File file;
		if (!file.Open(input.c_str(), QF_File::MODE_READ))
			return 0;
		bool startedFlag = PLCO_PersistenceManager::StartLoad(input.c_str(), file);
		file.Close();
		if (!startedFlag)
			return 0;
	}
	// Built between StartLoad and FinishLoad, and not in id order: a pointer record of object 2
	// that names 1 or 3 refers to an object not yet constructed.
	FuzzThing* second = new FuzzThing(2);
	FuzzThing* first = new FuzzThing(1);
	FuzzThing* third = new FuzzThing(3);
	(void)PLCO_PersistenceManager::FinishLoad();

	// The save needs the three objects alive; they are deleted before the saved stream is checked.
	const std::string saved = FuzzSave();
	delete first;
	delete second;
	delete third;
	FuzzCheckSaveLoads(saved);
	return 0;
}

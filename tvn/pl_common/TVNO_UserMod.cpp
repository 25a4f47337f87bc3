/*
 * Loads a mod's description from its folder and mounts or unmounts the archive beside it. Create
 * builds the object and hands it out only if Init succeeds; Init works out the archive path that
 * Activate and Deactivate share. The archive is first touched by Activate, so a mod can be created
 * while its archive is absent.
 */
#include "TVNO_UserMod.h"

#include "Ice.h"
#include "PLCO_Directory.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QF_PackedFile.h"
#include "QF_Path.h"

TVNO_UserMod* TVNO_UserMod::Create(const char* aFolderName)
{
	const char* modsFolder = PLCO_Directory::GetModDirectory();
	if (!modsFolder)
		return nullptr;
	return Create(modsFolder, aFolderName);
}

TVNO_UserMod* TVNO_UserMod::Create(const char* aModsFolder, const char* aFolderName)
{
	TVNO_UserMod* mod = new TVNO_UserMod();
	if (!mod->Init(aModsFolder, aFolderName))
	{
		delete mod;
		return nullptr;
	}
	return mod;
}

TVNO_UserMod::TVNO_UserMod()
	: myMountedFlag(false)
{
	myLocName = u"";
	myName = "";
}

TVNO_UserMod::~TVNO_UserMod() = default;

bool TVNO_UserMod::Init(const char* aModsFolder, const char* aFolderName)
{
	// The folder name comes from the disk: it must stay a plain name in the
	// mods folder.
	char folder[QF_Path::MAX_DISK_PATH];
	if (!aFolderName || !QF_Path::JoinConfined(aModsFolder, aFolderName, folder, sizeof(folder)))
		return false;
	// The name is used again as the archive's file name, so one such as "a/b" is refused even
	// where the joined path stays inside the mods folder.
	for (const char* c = aFolderName; *c; ++c)
	{
		if (QF_Path::IsSeparator(*c))
		{
			QC_ERROR("TVNO_UserMod::Init: '%s' is not a folder name", aFolderName);
			return false;
		}
	}

	QC_Str<char> infoName;
	infoName.Format("%s/modInfo.ice", folder);
	IceOwner info(Ice::Create(infoName));
	if (!info.Get())
		return false;
	const Ice* modInfo = Ice::GetMember(info, "myModInfo", Ice::FAIL_LOG);
	if (!modInfo)
		return false;

	// Unlike "myModInfo", both names are optional: a missing one is logged and left empty.
	const char* name = Ice::GetMemberValue(modInfo, "myModName", Ice::FAIL_LOG);
	myName = name ? name : "";
	const char16_t* locName = Ice::GetMemberValueLocString(modInfo, "myLocModName", Ice::FAIL_LOG);
	myLocName = locName ? locName : u"";
	// Needs myName to be set first. The id follows the name in the description, so renaming the
	// folder keeps it, and two mods with the same name share it.
	myId = QC_HashString(myName);
	myArchivePath.Format("%s/%s.sdf", folder, aFolderName);
	myUserModFlag = true;
	return true;
}

bool TVNO_UserMod::Activate()
{
	// A repeated call must not mount again, since Deactivate unmounts just once.
	if (myMountedFlag)
		return true;
	myMountedFlag = QF_PackedFile::Mount(myArchivePath, false) != nullptr;
	if (!myMountedFlag)
		QC_ERROR("TVNO_UserMod::Activate: the archive '%s' of the mod '%s' could not be mounted", myArchivePath.GetText(), myName.GetText());
	return myMountedFlag;
}

bool TVNO_UserMod::Deactivate()
{
	// Without a mount of its own the mod leaves the archive alone and still reports success.
	if (myMountedFlag)
		QF_PackedFile::Unmount(myArchivePath);
	myMountedFlag = false;
	return true;
}

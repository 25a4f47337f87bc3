// The shadow templates' list and the shadow file's header.
#include "TV3D_ShadowTemplate.h"

#include "QC_Debug.h"
#include "QF_File.h"
#include "QR_MainObject.h"
#include "QR_TemplateObject.h"
#include "TV3D_ShadowBlobTemplate.h"
#include "TV3D_ShadowFileReader.h"
#include "TV3D_ShadowManager.h"
#include "TV3D_ShadowStencilInstance.h"
#include "TV3D_ShadowStencilTemplate.h"

#include <climits>
#include <cstring>

namespace
{
	// Turns a shadow file into one shared, reference-counted template and builds a model's shadow
	// instance from it. A request by path first searches a linked list that templates join in
	// their constructor and leave in their destructor; a miss opens the file, checks its header
	// and lets the section type pick the class that loads the rest. Instance creation sits on top,
	// adds the companion's instance for stencil shadows and sets their distances. The list has no
	// lock, so calls must stay on one thread.
	constexpr u32 locMagic = u32('S') | (u32('D') << 8) | (u32('W') << 16);

	bool locIsMagic(u32 aWord) { return (aWord & 0x00FFFFFFu) == locMagic; }

	const char* locModelText(const char* aModelName) { return aModelName ? aModelName : "<null>"; }
}

TV3D_ShadowTemplate::TV3D_ShadowTemplate()
{
	myNext = ourFirst;
	if (ourFirst)
		ourFirst->myPrevious = this;
	ourFirst = this;
}

TV3D_ShadowTemplate::~TV3D_ShadowTemplate()
{
	// Without a previous neighbour the template is normally the head, so the head moves on to the
	// next one.
	if (myPrevious)
		myPrevious->myNext = myNext;
	else if (ourFirst == this)
		ourFirst = myNext;
	if (myNext)
		myNext->myPrevious = myPrevious;
	delete[] myName;
}

void TV3D_ShadowTemplate::PrivSetName(const char* aPath)
{
	delete[] myName;
	const std::size_t length = std::strlen(aPath);
	myName = new char[length + 1];
	std::memcpy(myName, aPath, length + 1);
}

void TV3D_ShadowTemplate::Release()
{
	if (--myReferenceCount <= 0)
		delete this;
}

TV3D_ShadowTemplate* TV3D_ShadowTemplate::Find(const char* aPath)
{
	for (TV3D_ShadowTemplate* shadow = ourFirst; shadow; shadow = shadow->myNext)
		if (QF_File::NamesEqual(shadow->GetName(), aPath))
			return shadow;
	return nullptr;
}

TV3D_ShadowTemplate* TV3D_ShadowTemplate::Get(const char* aPath, const char* aModelName)
{
	if (TV3D_ShadowManager::ourShadowMode == 0 || !aPath || !aPath[0])
		return nullptr;
	if (TV3D_ShadowTemplate* shadow = Find(aPath))
	{
		shadow->AddReference();
		return shadow;
	}
	QF_File file;
	if (!file.Open(aPath, QF_File::MODE_READ))
	{
		QC_ERROR("ARTTEAM: Shadow file missing: '%s' for QRB: '%s'", aPath, locModelText(aModelName));
		return nullptr;
	}
	return Read(aPath, file.GetData(), file.GetSize(), file.GetMode(), aModelName);
}

// Does not look the path up: reading a name that is already loaded adds a second template, and
// Find then returns the newer one.
TV3D_ShadowTemplate* TV3D_ShadowTemplate::Read(const char* aPath, const u8* aData, u32 aSize, u32 aFileMode, const char* aModelName)
{
	if (TV3D_ShadowManager::ourShadowMode == 0 || !aPath)
		return nullptr;
	bool swappedFlag = (aFileMode & QF_File::MODE_SWAPPED) != 0;
	TV3D_ShadowFileReader header(aData, aSize, swappedFlag);
	u32 word = 0;
	// For version 4 the word is 0x04574453; in the other byte order it arrives as 0x53445704 and
	// fails the test until swapped. The flag is toggled, not set, because the file layer may
	// already have asked for swapping.
	if (header.ReadU32(word) && !locIsMagic(word))
	{
		// A file written in the other byte order reads right swapped.
		QC_SwapBytes32(&word);
		swappedFlag = !swappedFlag;
	}
	// The size test also keeps aSize - 4 below from wrapping round.
	if (aSize < 4 || !locIsMagic(word))
	{
		QC_ERROR("ARTTEAM: File: '%s' is not shadow file (.sdw)!", aPath);
		return nullptr;
	}
	const s32 version = s32(word >> 24);
	if (version < s32(MIN_VERSION) || version > s32(MAX_VERSION))
	{
		QC_ERROR("TV3D_ShadowTemplate::Get '%s': Unsupported SDW version (v%d)!", aPath, version);
		return nullptr;
	}
	TV3D_ShadowFileReader words(aData + 4, aSize - 4, swappedFlag);
	u32 sectionType = 0;
	u32 sectionSize = 0;
	if (!words.ReadU32(sectionType) || !words.ReadU32(sectionSize))
	{
		QC_ERROR("ARTTEAM: Broken .sdw belonging to qrb '%s', %s - file too short", locModelText(aModelName), aPath);
		return nullptr;
	}
	if (sectionType != SECTION_STENCIL && sectionType != SECTION_BLOB)
	{
		QC_ERROR("ARTTEAM: File: '%s' has an unknown shadow section (type %u)!", aPath, sectionType);
		return nullptr;
	}
	// Tested after the header, so modes other than 0 and 1 still report bad headers but load
	// nothing.
	if (TV3D_ShadowManager::ourShadowMode != 1)
		return nullptr;
	// A section that claims more than the file holds ends with the file: its
	// reads then fail as a short file.
	const u32 left = words.BytesLeft();
	// The section starts after three words. In a 100 byte file 88 bytes are left, so a claimed 500
	// becomes 88.
	TV3D_ShadowFileReader section(aData + 12, sectionSize < left ? sectionSize : left, swappedFlag);
	TV3D_ShadowTemplate* shadow = nullptr;
	if (sectionType == SECTION_BLOB)
		shadow = new TV3D_ShadowBlobTemplate();
	else
		shadow = new TV3D_ShadowStencilTemplate();
	// The constructor has already linked the template, so Find can meet it under this name while
	// Load runs.
	shadow->PrivSetName(aPath);
	if (!shadow->Load(section, version, aModelName))
	{
		shadow->Release();
		return nullptr;
	}
	return shadow;
}

TV3D_ShadowInstance* TV3D_ShadowTemplate::CreateInstance(const char* aPath, QR_MainObject* aModel, s32 aUserValue)
{
	if (!aModel)
		return nullptr;
	const char* modelName = aModel->myTemplate ? aModel->myTemplate->myName : nullptr;
	TV3D_ShadowTemplate* shadow = Get(aPath, modelName);
	if (!shadow)
		return nullptr;
	// The reference from Get stays with the instance on success and is given back here only on
	// failure. The companion below follows the same rule, but its failure leaves just myCompanion
	// null.
	TV3D_ShadowInstance* instance = shadow->CreateInstance(aModel);
	if (!instance)
	{
		shadow->Release();
		return nullptr;
	}
	if (shadow->GetType() != TYPE_STENCIL)
		return instance;
	auto* stencil = static_cast<TV3D_ShadowStencilTemplate*>(shadow);
	auto* stencilInstance = static_cast<TV3D_ShadowStencilInstance*>(instance);
	stencilInstance->myModelBoundsFlag = aUserValue;
	if (TV3D_ShadowTemplate* companion = stencil->GetCompanion())
	{
		companion->AddReference();
		TV3D_ShadowInstance* companionInstance = companion->CreateInstance(aModel);
		if (!companionInstance)
			companion->Release();
		else if (companion->GetType() == TYPE_STENCIL)
			static_cast<TV3D_ShadowStencilInstance*>(companionInstance)->myModelBoundsFlag = aUserValue;
		stencilInstance->myCompanion = companionInstance;
	}
	stencil->ClampToModelRange(TV3D_ShadowStencilTemplate::ModelDrawDistance(aModel));
	const TV3D_ShadowTemplate* companion = stencil->GetCompanion();
	// Read after the clamp. With switch distances of 150 here and 400 in a stencil companion the
	// result is 400; with a blob companion or none it is 150.
	stencil->myRemoveDistance = companion && companion->GetType() == TYPE_STENCIL
		? static_cast<const TV3D_ShadowStencilTemplate*>(companion)->mySwitchDistance
		: stencil->mySwitchDistance;
	return instance;
}

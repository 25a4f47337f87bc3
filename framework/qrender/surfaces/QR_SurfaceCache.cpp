// The surface cache and instances: the global surface list, the system
// surfaces, define variants, instances with their texture overrides and
// random texture variants, and the reloads after device loss.
#include "QR_Surface.h"

#include "QR_Render.h"
#include "QR_SurfacePass.h"
#include "QR_SurfaceText.h"
#include "QR_Texture.h"

#include "QC_Debug.h"
#include "QC_Random.h"
#include "QF_File.h"

#include <cstdio>
#include <cstring>

namespace
{
	enum : u32
	{
		NAME_LENGTH = 255,
		OVERRIDE_NAME_LENGTH = 511,
	};

	QR_Surface* locSurfaceList = nullptr; // newest first; resource lock
	// Plain pointers without a reference of their own; the destructor of a surface sets its entry
	// back to null, so an entry does not outlive its surface.
	QR_Surface* locSystemSurfaces[2] = {nullptr, nullptr}; // INTERNAL_SOLID, INTERNAL_ALPHA
	std::atomic<s32> locNextId = 0;
	// The random-variant draws of each thread, apart from the game's sequence.
	thread_local QC_Rand15Sequence locVariantRandom;

	// Scope guard: the resource lock is given back on every way out of the block, early returns
	// included.
	struct locResourceLock
	{
		locResourceLock() { QR_Render::EnterResourceLock(); }
		~locResourceLock() { QR_Render::LeaveResourceLock(); }
	};

	// For work on both device data and the surface list. The device lock comes first and is left
	// last; code that needs both must keep this order, since two threads taking them in opposite
	// orders could block each other.
	struct locBothLocks
	{
		locBothLocks()
		{
			QR_Render::EnterDeviceLock();
			QR_Render::EnterResourceLock();
		}
		~locBothLocks()
		{
			QR_Render::LeaveResourceLock();
			QR_Render::LeaveDeviceLock();
		}
	};

	// 0 INTERNAL_SOLID, 1 INTERNAL_ALPHA, -1 neither (by the first twelve characters).
	s32 locSystemIndex(const std::string& anUpperName)
	{
		if (anUpperName.compare(0, 12, "INTERNAL_SOL") == 0)
			return 0;
		if (anUpperName.compare(0, 12, "INTERNAL_ALP") == 0)
			return 1;
		return -1;
	}

	// The alpha kind and creation flags come from the surface's default-texture record, not from
	// the override, so a replacement in a cube map slot is still requested as a cube map.
	QR_Texture* locFetch(const std::string& aName, const QR_TextureOverride& aRecord)
	{
		return QR_Surface::ourGetTexture(aName.c_str(), nullptr, aRecord.myAlphaKind, aRecord.GetTextureFlags(), nullptr,
			QR_Surface::ourInstanceLevelOverride);
	}

	// Variant k of n of a name containing "_rand<k>of<n>": -1 not such a
	// name, -2 n is 0 (refused), else the position of the digit after "_rand"
	// with k and n out.
	s32 locRandomName(const std::string& aName, s32& aVariantOut, s32& aCountOut)
	{
		size_t at = aName.find("_rand");
		if (at == std::string::npos)
			return -1;
		std::string lower = aName.substr(at);
		for (char& c : lower)
			c = QC_LowerAscii(c);
		const char* text = lower.c_str();
		if (!QR_SurfaceMatch(text, "_rand") || !QR_SurfaceReadInt(text, aVariantOut) || !QR_SurfaceMatch(text, "of")
			|| !QR_SurfaceReadInt(text, aCountOut))
			return -1;
		return aCountOut == 0 ? -2 : s32(at + 5);
	}

	std::string locWithVariant(const std::string& aName, s32 aDigitAt, s32 aVariant)
	{
		char digits[16];
		std::snprintf(digits, sizeof(digits), "%d", aVariant);
		std::string name = aName;
		if (size_t(aDigitAt) < name.size())
			name[size_t(aDigitAt)] = digits[0];
		return name;
	}

	// The assignment copies bare pointers, so each non-null frame needs a reference of its own:
	// the instance's destructor releases its slots independently of the surface's default slots.
	void locCopySlot(const QR_SurfaceTextureSlot& aSource, QR_SurfaceTextureSlot& aSlot)
	{
		aSlot = aSource;
		for (QR_Texture* texture : aSlot.myTextures)
			if (texture)
				texture->AddRef();
	}

	// Fills a slot from an override; false when a texture cannot be had or
	// the override names a variant of 0.
	bool locOverrideSlot(const QR_Surface* aSurface, s32 aSlotIndex, const QR_TextureOverride& anOverride,
		QR_SurfaceTextureSlot& aSlot)
	{
		const QR_TextureOverride& record = aSurface->myDefaultTextures[size_t(aSlotIndex)];
		aSlot.myFrameCount = anOverride.myFrameCount;
		aSlot.myFramesPerSecond = anOverride.myFramesPerSecond;
		std::string chosen;
		std::vector<std::string> others;
		s32 variant = 0;
		s32 count = 0;
		const s32 digitAt = aSurface->myRandomTexturesFlag ? locRandomName(anOverride.myFrameNames[0], variant, count) : -1;
		if (digitAt == -2)
		{
			QC_LOG("Surface %s refused the texture %s: a random variant of 0", aSurface->myName.c_str(),
				anOverride.myFrameNames[0].c_str());
			return false;
		}
		if (digitAt >= 0)
		{
			// The flag is cleared by the first draw, so the slots and instances that follow share
			// the new mode and pick matching variants. The + 1 keeps a draw of 0 inside the range
			// of modes that select a variant.
			if (QR_Surface::ourRerollFlag && QR_Surface::ourRandomMode >= 1)
			{
				QR_Surface::ourRandomMode = locVariantRandom.Next() + 1;
				QR_Surface::ourRerollFlag = false;
			}
			const s32 mode = QR_Surface::ourRandomMode;
			// With mode 6 and a count of 4 the variant is 6 % 4 + 1 = 3, so "rock_rand2of4"
			// becomes "rock_rand3of4". Mode -1 keeps the 2 of the name. The count cannot be 0
			// here, as that was refused above.
			const s32 value = mode == -1 ? variant : mode >= 1 ? mode % count + 1 : 1;
			chosen = locWithVariant(anOverride.myFrameNames[0], digitAt, value);
			if (QR_Surface::ourPreloadFlag)
				for (s32 i = 1; i <= count; ++i)
					if (i != value)
						others.push_back(locWithVariant(anOverride.myFrameNames[0], digitAt, i));
		}
		// The smaller of the name count and the frame count, with a negative frame count taken as
		// 0 before the conversion to an unsigned type would turn it into a huge one.
		const size_t frames = anOverride.myFrameNames.size() < size_t(anOverride.myFrameCount > 0 ? anOverride.myFrameCount : 0)
			? anOverride.myFrameNames.size()
			: size_t(anOverride.myFrameCount > 0 ? anOverride.myFrameCount : 0);
		for (size_t f = 0; f < frames; ++f)
		{
			QR_Texture* texture = locFetch(chosen.empty() ? anOverride.myFrameNames[f] : chosen, record);
			if (!texture)
				return false;
			texture->myKind = anOverride.myKind;
			aSlot.myTextures.push_back(texture);
		}
		// The unchosen variants are fetched after the slot itself is complete, so a failed slot
		// adds nothing to the preload list. The list keeps the fetched references; a variant that
		// does not load is skipped without failing the slot.
		for (const std::string& name : others)
			if (QR_Texture* texture = locFetch(name, record))
				QR_Surface::ourPreloadList.push_back(texture);
		return true;
	}
}

QR_Surface::~QR_Surface()
{
	// Each variant in the list carries the reference GetSurface returned when GetInstance added
	// it; this gives it back.
	for (QR_Surface* variant : myDefineVariants)
		Release(variant);
	myDefineVariants.clear();
	// Must come before Clear, while the passes still exist. A surface without passes, such as one
	// whose load failed early, has no call made for it.
	if (QR_Render::ourRenderer && (myNormalPass || myFadePass || !myPasses.empty()))
		QR_Render::ourRenderer->ReleaseSurface(this);
	Clear();
	locResourceLock lock;
	// A surface that was never linked has no neighbours and is not the list head, so the head
	// stays untouched for it.
	if (myPrevious)
		myPrevious->myNext = myNext;
	else if (locSurfaceList == this)
		locSurfaceList = myNext;
	if (myNext)
		myNext->myPrevious = myPrevious;
	for (QR_Surface*& system : locSystemSurfaces)
		if (system == this)
			system = nullptr;
}

QR_Surface* QR_Surface::GetSurface(const char* aDefineText, const char* aName)
{
	std::string name = std::string(aName ? aName : "").substr(0, NAME_LENGTH);
	QR_SurfaceToUpper(name);
	// The system surfaces are looked up first, by name alone; the list search below also compares
	// the define text.
	const s32 systemIndex = locSystemIndex(name);
	if (systemIndex >= 0 && locSystemSurfaces[systemIndex])
	{
		AddRef(locSystemSurfaces[systemIndex]);
		return locSystemSurfaces[systemIndex];
	}
	for (char& c : name)
		if (c == '\\')
			c = '/';
	const std::string defineText = aDefineText ? aDefineText : "";
	{
		// The reference is taken while the lock is still held, so the list cannot change between
		// finding the surface and counting the new user.
		locResourceLock lock;
		for (QR_Surface* surface = locSurfaceList; surface; surface = surface->myNext)
			if (surface->myName == name && surface->myDefineText == defineText)
			{
				AddRef(surface);
				return surface;
			}
	}
	// The record starts with a count of 1, which becomes the caller's reference; no AddRef is
	// needed on the way out.
	QR_Surface* surface = new QR_Surface();
	surface->myName = name;
	surface->myDefineText = defineText;
	surface->myId = locNextId.fetch_add(1);
	{
		// The lock covers the linking only. Loads run under the device lock, and entering that
		// with the resource lock held would reverse the order used by locBothLocks.
		locResourceLock lock;
		surface->myNext = locSurfaceList;
		if (locSurfaceList)
			locSurfaceList->myPrevious = surface;
		locSurfaceList = surface;
	}
	if (!QR_Render::ourRenderer || !QR_Render::ourRenderer->LoadSurface(surface))
	{
		// Drops the initial reference; the destructor then takes the record out of the list again,
		// so a later request for the name tries a fresh load.
		Release(surface);
		return nullptr;
	}
	FindAmbiencePasses(surface);
	if (systemIndex >= 0)
		locSystemSurfaces[systemIndex] = surface;
	return surface;
}

QR_SurfaceInstance* QR_Surface::GetInstance(QR_Surface* aSurface, s32 anOverrideCount,
	const QR_TextureOverride* someOverrides, const char* aDefineText)
{
	const char* defineText = aDefineText ? aDefineText : "";
	// A different define text means a differently preprocessed surface. The variant is looked up
	// among those already made, or loaded under the same file name, and the instance is then built
	// on the variant instead of on aSurface.
	if (!QC_EqualsNoCase(defineText, aSurface->myDefineText.c_str()))
	{
		for (QR_Surface* variant : aSurface->myDefineVariants)
			if (QC_EqualsNoCase(variant->myDefineText.c_str(), defineText))
				return GetInstance(variant, anOverrideCount, someOverrides, aDefineText);
		QR_Surface* variant = GetSurface(defineText, aSurface->myName.c_str());
		if (!variant)
			return nullptr;
		aSurface->myDefineVariants.push_back(variant);
		return GetInstance(variant, anOverrideCount, someOverrides, aDefineText);
	}
	// This reference belongs to the instance and is given back by its destructor, also when an
	// override fails below and the instance is deleted.
	AddRef(aSurface);
	if (aSurface->myNumMaxUsedTextures == 0 && someOverrides && anOverrideCount > 0)
		QC_LOG("possible error, show to techteam! (myNumMaxUsedTextures == 0)");
	QR_SurfaceInstance* instance = new QR_SurfaceInstance();
	instance->mySurface = aSurface;
	instance->mySlots.resize(size_t(aSurface->myNumMaxUsedTextures));
	for (s32 s = 0; s < aSurface->myNumMaxUsedTextures; ++s)
	{
		// A slot keeps the surface's own textures when no override reaches it, when the override
		// names no frame, or when its quality flag is set. With 2 overrides and 4 slots, slots 2
		// and 3 are copied from the surface.
		const bool ownFlag = s >= anOverrideCount || !someOverrides || someOverrides[s].myFrameNames.empty()
			|| aSurface->myQualityFlags[size_t(s)];
		if (ownFlag)
			locCopySlot(aSurface->myDefaultInstance.mySlots[size_t(s)], instance->mySlots[size_t(s)]);
		else if (!locOverrideSlot(aSurface, s, someOverrides[s], instance->mySlots[size_t(s)]))
		{
			delete instance;
			return nullptr;
		}
	}
	return instance;
}

QR_SurfaceInstance* QR_Surface::GetSurfaceInstance(const char* aName, s32 anOverrideCount,
	const QR_TextureOverride* someOverrides)
{
	QR_Surface* surface = GetSurface(nullptr, aName);
	if (!surface)
		return nullptr;
	QR_SurfaceInstance* instance = GetInstance(surface, anOverrideCount, someOverrides, nullptr);
	// The instance holds its own reference by now, so the one from GetSurface can go. If no
	// instance was made, this may be the last reference and destroys the surface.
	Release(surface);
	return instance;
}

// Replaces slot 0 only. The name is used as given, without the extension and animation handling of
// QR_TextureOverride::SetTexture.
QR_SurfaceInstance* QR_Surface::GetInstanceWithTexture(const char* aSurfaceName, const char* aTextureName)
{
	QR_TextureOverride texture;
	texture.myFrameNames.push_back(aTextureName);
	texture.myFrameCount = 1;
	return GetSurfaceInstance(aSurfaceName, 1, &texture);
}

void QR_Surface::AddRef(QR_Surface* aSurface)
{
	aSurface->myRefCount.fetch_add(1);
}

void QR_Surface::Release(QR_Surface* aSurface)
{
	// fetch_sub returns the count before the subtraction, so 1 marks the last reference and
	// exactly one thread deletes. Null is accepted, which the default instance inside each surface
	// needs, as its mySurface stays null.
	if (aSurface && aSurface->myRefCount.fetch_sub(1) == 1)
		delete aSurface;
}

void QR_Surface::ReleaseAll()
{
	locBothLocks locks;
	if (!QR_Render::ourRenderer)
		return;
	for (QR_Surface* surface = locSurfaceList; surface; surface = surface->myNext)
		QR_Render::ourRenderer->ReleaseSurface(surface);
}

bool QR_Surface::ReloadAll()
{
	locBothLocks locks;
	for (QR_Surface* surface = locSurfaceList; surface; surface = surface->myNext)
	{
		if (!QR_Render::ourRenderer || !QR_Render::ourRenderer->LoadSurface(surface))
			return false;
		// The pass indices point into the pass list, so they are worked out again after every
		// load.
		FindAmbiencePasses(surface);
	}
	return true;
}

bool QR_Render::ReloadSurfacesAndTextures()
{
	// ReleaseAll and ReloadAll enter the same locks again inside this scope, so both locks have to
	// allow nested entry by one thread. Holding them here keeps other threads out between the
	// release and the reload.
	locBothLocks locks;
	QR_Surface::ReleaseAll();
	if (!QR_Surface::ReloadAll())
		return false;
	QR_Texture::ReleaseAll();
	return QR_Texture::ReloadAll();
}

bool QR_Surface::Reload(const char* aName)
{
	locBothLocks locks;
	// Names are stored with "/" and aName is not converted, so it must use "/" as well. A name
	// that is not in the list gives false, as a failed load does.
	for (QR_Surface* surface = locSurfaceList; surface; surface = surface->myNext)
		if (QC_EqualsNoCase(surface->myName.c_str(), aName))
		{
			if (!QR_Render::ourRenderer || !QR_Render::ourRenderer->LoadSurface(surface))
				return false;
			FindAmbiencePasses(surface);
			return true;
		}
	return false;
}

QR_SurfaceInstance::~QR_SurfaceInstance()
{
	if (ourCurrentInstance == this)
		ourCurrentInstance = nullptr;
	QR_Surface::Release(mySurface);
	for (QR_SurfaceTextureSlot& slot : mySlots)
		for (QR_Texture* texture : slot.myTextures)
			if (texture)
				texture->Release();
}

bool QR_SurfaceInstance::SetTexture(s32 aSlot, QR_Texture* aTexture)
{
	if (!mySurface || aSlot < 0 || aSlot >= mySurface->myNumMaxUsedTextures || size_t(aSlot) >= mySlots.size())
		return false;
	// Only frame 0 changes; further frames of an animated slot stay. A null texture is allowed and
	// empties the frame.
	QR_SurfaceTextureSlot& slot = mySlots[size_t(aSlot)];
	if (slot.myTextures.empty())
		slot.myTextures.push_back(nullptr);
	if (slot.myTextures[0] == aTexture)
		return true;
	// The new reference is taken before the old one is dropped, so the slot never points at a
	// texture it holds no reference to.
	if (aTexture)
		aTexture->AddRef();
	if (slot.myTextures[0])
		slot.myTextures[0]->Release();
	slot.myTextures[0] = aTexture;
	return true;
}

u32 QR_TextureOverride::GetTextureFlags() const
{
	return myKind == QR_TEXTURE_KIND_CUBEMAP ? QR_TEXTURE_CUBE | QR_TEXTURE_SCALE : QR_TEXTURE_SCALE;
}

bool QR_TextureOverride::SetTexture(QR_TextureOverride* anOverride, const char* aName)
{
	std::string name = std::string(aName).substr(0, OVERRIDE_NAME_LENGTH);
	if (name.size() >= 4 && name[name.size() - 4] == '.')
		name.resize(name.size() - 4);
	anOverride->myFrameNames.clear();
	const size_t length = name.size();
	// Example: "fire0001.tga" loses its extension, giving the stem "fire" and first = 1. If the
	// files 0002 and 0003 exist but 0004 does not, count ends at 3 and the frames are "fire0001"
	// to "fire0003".
	if (length >= 4 && name.compare(length - 4, 3, "000") == 0 && name[length - 1] >= '0' && name[length - 1] <= '9')
	{
		const s32 first = name[length - 1] - '0';
		const std::string stem = name.substr(0, length - 4);
		char number[16];
		// The first frame is counted without looking for its file, so there is always at least
		// one. The first gap in the numbering ends the animation, even if higher numbers exist.
		s32 count = 1;
		for (;; ++count)
		{
			std::snprintf(number, sizeof(number), "%04d", first + count);
			const std::string frame = stem + number;
			if (!QC_FileExists((frame + ".dds").c_str()) && !QC_FileExists((frame + ".tga").c_str()))
				break;
		}
		for (s32 i = 0; i < count; ++i)
		{
			std::snprintf(number, sizeof(number), "%04d", first + i);
			anOverride->myFrameNames.push_back(stem + number);
		}
		anOverride->myFrameCount = count;
		anOverride->myFramesPerSecond = 20.0f;
		return true;
	}
	anOverride->myFrameNames.push_back(name);
	anOverride->myFrameCount = 1;
	return true;
}

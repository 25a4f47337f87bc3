// QR_SharedParticleData: a particle effect described once in a ".pe" text
// file and shared by every emitter that shows it. The first line of the file
// tells the kind: "GENERIC" (QR_SharedGenericParticleData, one particle
// stream) or "COMPOUND" (QR_SharedCompoundParticleData, other definitions run
// together).
//
// Definitions are found or loaded by name with GetSharedData, which hands out
// one reference; holders drop it with Release and the last one destroys the
// definition. Every live definition is in one registry list (newest first),
// read and changed under the renderer's resource lock; a definition becomes
// findable only once its load has succeeded and its name is set.
//
// Threads: GetSharedData, AddRef and Release from any thread (loading runs
// outside the lock, so two threads asking for one new name at once may both
// load it; later lookups find the newer). A definition's fields are not
// changed after the load.
#pragma once

#include "QC_Types.h"
#include "QR_ParticleTypes.h"

#include <atomic>

class QF_File;

class QR_SharedParticleData
{
public:
	enum : s32
	{
		NAME_SIZE = 256, // normalised names, terminator included
		LINE_SIZE = 256, // line buffer of the readers, terminator included
	};

	QR_SharedParticleData(const QR_SharedParticleData&) = delete;
	QR_SharedParticleData& operator=(const QR_SharedParticleData&) = delete;

	// The definition of that name with one more reference, loaded from
	// "<normalised name>.pe" when not yet live; null when the file is missing
	// (renderer error 9, the path as detail), fails to load (error 10 for a
	// parse failure), has a first line of another kind, or is being loaded
	// by this thread already (a definition that lists itself among its
	// sub-definitions, directly or through others).
	static QR_SharedParticleData* GetSharedData(const char* aName);
	// The name as the registry keys it into aBuffer (NAME_SIZE): cut at 255
	// characters, ASCII upper case, '\' turned into '/', the extension of the
	// last path component removed.
	static void NormalizeName(const char* aName, char* aBuffer);

	void AddRef() { myRefCount.fetch_add(1); }
	// Destroys the definition when the last reference goes.
	void Release();

	// The live definitions (tests).
	static s32 GetLiveCount();

	const char* GetName() const { return myName; }
	s32 GetRefCount() const { return myRefCount.load(); }

	char* myName = nullptr; // owned heap copy of the normalised name; null while loading
	QR_SharedParticleData* myPrevious = nullptr; // the registry list
	QR_SharedParticleData* myNext = nullptr;
	std::atomic<s32> myRefCount = 1;
	QR_ParticleDataKind myKind;

protected:
	// Links the new definition at the head of the registry (resource lock).
	explicit QR_SharedParticleData(QR_ParticleDataKind aKind);
	// Unlinks it (resource lock) and frees the name.
	virtual ~QR_SharedParticleData();

	// Reads the rest of the file after its first line; true when the whole
	// definition was read.
	[[nodiscard]] virtual bool Load(QF_File& aFile) = 0;

private:
	static QR_SharedParticleData* PrivFind(const char* aNormalizedName);
	static QR_SharedParticleData* PrivLoad(const char* aNormalizedName);
};

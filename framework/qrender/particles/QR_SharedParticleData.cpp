/*
 * Turns a particle definition's name into one counted reference, taken from the registry or loaded
 * from disk. A lookup normalises the name and walks the list under the resource lock; on a miss,
 * the first line of the file picks the class and that class's Load reads the rest. The constructor
 * links each object before it has a name, and lookups skip nameless entries, so a definition still
 * loading counts as live but cannot be found. Its name is therefore set last, under the same lock.
 */
#include "QR_SharedParticleData.h"

#include "QR_Error.h"
#include "QR_Render.h"
#include "QR_SharedCompoundParticleData.h"
#include "QR_SharedGenericParticleData.h"

#include "QC_Debug.h"
#include "QF_File.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

namespace
{
	// The registry: every live definition, newest first (resource lock).
	QR_SharedParticleData* locHead = nullptr;
	s32 locLiveCount = 0;

	// The names this thread is loading, outermost first. A definition that
	// names itself as a sub-definition (directly or through others) would
	// load its own file again and again, as it cannot be found before its
	// load ends.
	thread_local std::vector<std::string> locLoading;

	bool locIsBeingLoaded(const char* aNormalizedName)
	{
		for (const std::string& name : locLoading)
			if (name == aNormalizedName)
				return true;
		return false;
	}
}

QR_SharedParticleData::QR_SharedParticleData(QR_ParticleDataKind aKind) : myKind(aKind)
{
	QR_Render::EnterResourceLock();
	myNext = locHead;
	if (locHead)
		locHead->myPrevious = this;
	locHead = this;
	++locLiveCount;
	QR_Render::LeaveResourceLock();
}

QR_SharedParticleData::~QR_SharedParticleData()
{
	QR_Render::EnterResourceLock();
	if (myPrevious)
		myPrevious->myNext = myNext;
	else
		locHead = myNext;
	if (myNext)
		myNext->myPrevious = myPrevious;
	--locLiveCount;
	QR_Render::LeaveResourceLock();
	delete[] myName;
}

void QR_SharedParticleData::Release()
{
	if (myRefCount.fetch_sub(1) == 1)
		delete this;
}

s32 QR_SharedParticleData::GetLiveCount()
{
	QR_Render::EnterResourceLock();
	const s32 count = locLiveCount;
	QR_Render::LeaveResourceLock();
	return count;
}

void QR_SharedParticleData::NormalizeName(const char* aName, char* aBuffer)
{
	// A null name is treated as an empty one.
	std::snprintf(aBuffer, NAME_SIZE, "%s", aName ? aName : "");
	s32 length = 0;
	for (char* c = aBuffer; *c; ++c, ++length)
	{
		// ASCII only: a byte of a multibyte character is never a letter here.
		if (*c >= 'a' && *c <= 'z')
			*c = char(*c - 'a' + 'A');
		else if (*c == '\\')
			*c = '/';
	}
	// Scans back from the end, so only the last extension goes and a dot in a folder name stays:
	// "fx.d\smoke.v2.pe" becomes "FX.D/SMOKE.V2".
	for (s32 i = length - 1; i >= 0; --i)
	{
		if (aBuffer[i] == '/')
			break;
		if (aBuffer[i] == '.')
		{
			aBuffer[i] = 0;
			break;
		}
	}
}

QR_SharedParticleData* QR_SharedParticleData::PrivFind(const char* aNormalizedName)
{
	QR_Render::EnterResourceLock();
	QR_SharedParticleData* found = nullptr;
	for (QR_SharedParticleData* data = locHead; data; data = data->myNext)
	{
		if (data->myName && std::strcmp(data->myName, aNormalizedName) == 0)
		{
			data->AddRef();
			found = data;
			break;
		}
	}
	QR_Render::LeaveResourceLock();
	return found;
}

QR_SharedParticleData* QR_SharedParticleData::GetSharedData(const char* aName)
{
	char name[NAME_SIZE];
	NormalizeName(aName, name);
	if (QR_SharedParticleData* found = PrivFind(name))
		return found;
	if (locIsBeingLoaded(name))
	{
		QC_ERROR("ARTTEAM: Particle definition %s lists itself among its sub-definitions", name);
		return nullptr;
	}
	locLoading.push_back(name);
	QR_SharedParticleData* data = PrivLoad(name);
	locLoading.pop_back();
	return data;
}

QR_SharedParticleData* QR_SharedParticleData::PrivLoad(const char* aNormalizedName)
{
	// The longest name has 255 characters; with ".pe" and the terminator that makes 259 of these
	// 260 bytes.
	char path[NAME_SIZE + 4];
	std::snprintf(path, sizeof(path), "%s.pe", aNormalizedName);
	QF_File file;
	if (!file.Open(path, QF_File::MODE_READ))
	{
		QR_SET_ERROR(9);
		QR_Error::SetErrorDetails("%s", path);
		return nullptr;
	}
	char line[LINE_SIZE];
	(void)file.ReadLine(line, sizeof(line));
	QR_SharedParticleData* data = nullptr;
	if (strcasecmp(line, "GENERIC") == 0)
		data = new QR_SharedGenericParticleData();
	else if (strcasecmp(line, "COMPOUND") == 0)
		data = new QR_SharedCompoundParticleData();
	else
		return nullptr;
	if (!data->Load(file))
	{
		// The destructor takes the object out of the registry again; its name is still null, which
		// delete[] accepts.
		delete data;
		return nullptr;
	}
	const size_t length = std::strlen(aNormalizedName);
	char* name = new char[length + 1];
	std::memcpy(name, aNormalizedName, length + 1);
	// Other threads may be comparing names in PrivFind at this moment, and they read myName under
	// this lock.
	QR_Render::EnterResourceLock();
	data->myName = name;
	QR_Render::LeaveResourceLock();
	return data;
}

bool QR_SharedCompoundParticleData::Load(QF_File& aFile)
{
	char line[LINE_SIZE];
	char name[LINE_SIZE];
	// The list ends at the first line that is not "PE <name>". A name stops at white space, and
	// the width of 255 leaves room for the terminator in the 256-byte buffer.
	while (aFile.ReadLine(line, sizeof(line)) && std::sscanf(line, "PE %255s", name) == 1)
		myNames.push_back(name);
	return true;
}

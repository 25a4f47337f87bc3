/*
 * Keeps pools of positional sound instances by id and plays them on request. A definition is read
 * into a QS2_ManagedSoundDef, then either turned at once into a pool by locAddInternal or left in
 * a pending list, from which locFind loads it when its id is first asked for. The public calls
 * take the engine's sound lock before they touch the map or the list; the helpers use both without
 * locking and rely on their caller for it. File sounds live in the same map as pools of one
 * instance.
 */
#include "QS2_Utility.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QC_HashMap.h"
#include "QI_Time.h"
#include "QS2_Engine.h"
#include "QT_Mutex.h"

#include <cmath>
#include <cstring>
#include <string>

bool QS2_Utility::ourDelayedLoadFlag = false;
// Grows as the owner adds ids (an array without a grow step takes none).
QC_GrowingArray<s32> QS2_Utility::ourPreloadIds = [] {
	QC_GrowingArray<s32> ids;
	(void)ids.Init(0, 64);
	return ids;
}();

namespace
{
	using QS2_Utility::ManagedSound;

	// A definition read from game data, owning its texts and envelopes.
	struct QS2_ManagedSoundDef
	{
		s32 myId = 0;
		QS2_ChannelSpec* mySpecs = nullptr;
		s32 mySpecCount = 0;
		s32 myInstanceCount = 0;
		u32 myCategoryKey = 0;

		~QS2_ManagedSoundDef()
		{
			// Goes over the first mySpecCount entries only, the ones the reader has begun to fill.
			for (s32 i = 0; i < mySpecCount; ++i)
			{
				delete[] mySpecs[i].myFileName;
				delete[] mySpecs[i].myEnvelopePoints;
			}
			delete[] mySpecs;
		}
	};

	// The map is built on the first call, so it exists however early it is asked for.
	QC_HashMap<s32, ManagedSound*>& locManaged()
	{
		static QC_HashMap<s32, ManagedSound*> ourMap;
		return ourMap;
	}

	QC_GrowingArray<QS2_ManagedSoundDef*>& locPending()
	{
		static QC_GrowingArray<QS2_ManagedSoundDef*> ourPending = [] {
			QC_GrowingArray<QS2_ManagedSoundDef*> pending;
			(void)pending.Init(32, 32);
			return pending;
		}();
		return ourPending;
	}

	// The entry must not stay reachable through the map: callers remove it first, clear the map
	// afterwards or have not added it yet. Null slots belong to a pool whose building stopped
	// partway.
	void locFreeEntry(ManagedSound* anEntry)
	{
		for (s32 i = 0; i < anEntry->myInstanceCount; ++i)
			if (anEntry->myInstances[i])
				anEntry->myInstances[i]->Destroy();
		delete[] anEntry->myInstances;
		delete anEntry;
	}

	// Reads a definition the way both readers do; aCaller names the function
	// in the log lines. Null (logged) when it is not valid.
	QS2_ManagedSoundDef* locReadDefinition(const Ice* aDefinition, const char* aCaller, bool aBudgetGroupFlag)
	{
		// The unsigned name hash is used as a signed id, so ids in the log may be negative.
		const s32 id = s32(Ice::GetName(aDefinition));
		QS2_ManagedSoundDef* def = new QS2_ManagedSoundDef;
		def->myId = id;
		def->myInstanceCount = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myNumChannels", aDefinition);
		if (def->myInstanceCount <= 0)
		{
			QC_LOG("QS2_Utility::%s(): invalid channel count (%d) for '%d'", aCaller, def->myInstanceCount, id);
			delete def;
			return nullptr;
		}
		const Ice* specs = Ice::GetMember(aDefinition, "mySpecs", Ice::FAIL_SILENT);
		if (!specs)
		{
			QC_LOG("QS2_Utility::%s(): couldn't find specs for '%d'", aCaller, id);
			delete def;
			return nullptr;
		}
		const u32 count = Ice::GetNumMembers(specs, true);
		if (count == 0)
		{
			QC_LOG("QS2_Utility::%s(): zero specs in '%d'", aCaller, id);
			delete def;
			return nullptr;
		}
		def->mySpecs = new QS2_ChannelSpec[count];
		for (u32 s = 0; s < count; ++s)
		{
			const Ice* spec = Ice::GetMemberAtIndex(specs, s);
			const s32 specId = s32(Ice::GetName(spec));
			QS2_ChannelSpec& out = def->mySpecs[s];
			// Raised before the entry is filled, so that deleting def on an error further down
			// also frees this spec's file name.
			def->mySpecCount = s32(s + 1);
			const char* name = Ice::GetMemberValue(spec, "myFileName", Ice::FAIL_SILENT);
			const size_t length = name ? std::strlen(name) : 0;
			// The definition needs its own copy because the parsed data is deleted after loading,
			// while a pending definition lives on. The extra byte takes the terminator.
			char* copy = new char[length + 1];
			std::memcpy(copy, name ? name : "", length + 1);
			out.myFileName = copy;
			const Ice* envelope = Ice::GetMember(spec, "myEnvelope", Ice::FAIL_SILENT);
			if (!envelope)
			{
				QC_LOG("QS2_Utility::%s(): couldn't find envelope for spec '%d' of '%d'", aCaller, specId, id);
				delete def;
				return nullptr;
			}
			// Create3DSound passes false, so its specs get group 0 whatever the data says.
			out.myBudgetGroupIndex = aBudgetGroupFlag ? Ice::GetMemberValueInt(Ice::FAIL_SILENT, "mySoundBudgetGroup", spec) : 0;
			const u32 points = Ice::GetNumMembers(envelope, true);
			QS2_EnvelopePoint* array = points ? new QS2_EnvelopePoint[points] : nullptr;
			out.myEnvelopePoints = array;
			out.myEnvelopePointCount = s32(points);
			for (u32 p = 0; p < points; ++p)
			{
				const Ice* point = Ice::GetMemberAtIndex(envelope, p);
				array[p].myDistance = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myDistance", point);
				array[p].myVolume = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myVolume", point);
				// Distances may repeat but not fall: 0, 10, 10 passes, while 0, 10, 5 fails at the
				// third point and rejects the whole definition.
				if (p > 0 && array[p].myDistance < array[p - 1].myDistance)
				{
					QC_LOG("QS2_Utility::%s(): failed to validate spec '%d' of '%d'", aCaller, specId, id);
					delete def;
					return nullptr;
				}
			}
		}
		return def;
	}

	ManagedSound* locAddInternal(const QS2_ManagedSoundDef* aDef)
	{
		QS2_Engine* engine = QS2_Engine::ourEngine;
		QS2_SoundDesc desc;
		desc.myCategoryKey = aDef->myCategoryKey;
		desc.myChannelSpecs = aDef->mySpecs;
		desc.myChannelSpecCount = aDef->mySpecCount;
		desc.myInstanceLimit = u32(aDef->myInstanceCount);
		QS2_Sound* sound = engine->CreateSound(desc, QS2_Engine::CREATE_CATEGORY | QS2_Engine::CREATE_LIMIT | QS2_Engine::CREATE_3D);
		if (!sound)
		{
			std::string names;
			for (s32 i = 0; i < aDef->mySpecCount; ++i)
				names += std::string(i ? ", " : "") + aDef->mySpecs[i].myFileName;
			QC_ERROR("Could not load sound '%d' (%s)", aDef->myId, names.c_str());
			return nullptr;
		}
		// The trailing () fills the array with nulls, which locFreeEntry needs for a partly built
		// pool: if instance 2 of 4 fails, it destroys 0 and 1 and skips the rest.
		ManagedSound* entry = new ManagedSound{aDef->myInstanceCount, new QS2_SoundInstance*[aDef->myInstanceCount]()};
		for (s32 i = 0; i < aDef->myInstanceCount; ++i)
		{
			QS2_SoundInstance* instance = engine->CreateInstance(sound);
			if (!instance)
			{
				QC_ERROR("Failed to create sound %d!", aDef->myId);
				locFreeEntry(entry);
				QS2_ReleaseSound(sound);
				return nullptr;
			}
			instance->myPitchOffsetFlag = true;
			instance->myRecedingPitchFlag = true;
			entry->myInstances[i] = instance;
		}
		// Entered only once every instance exists, so a failed load leaves no entry under the id.
		locManaged()[aDef->myId] = entry;
		// Gives back the reference from CreateSound. Each instance holds its own, so the sound
		// lives as long as the pool does.
		QS2_ReleaseSound(sound);
		return entry;
	}

	ManagedSound* locGetSound(s32 anIndex)
	{
		QC_GrowingArray<QS2_ManagedSoundDef*>& pending = locPending();
		if (anIndex < 0 || anIndex >= pending.Count())
			return nullptr;
		// Taken off the list before loading and deleted whatever the result, so a load that fails
		// is not tried again on the next Play.
		QS2_ManagedSoundDef* def = pending[anIndex];
		(void)pending.RemoveAtIndex(anIndex);
		QC_LOG("QS2_Utility::GetSound() Delayed load for sound %d", def->myId);
		ManagedSound* entry = locAddInternal(def);
		if (!entry)
			QC_LOG("QS2_Utility::GetSound() Failed delayed load for sound id %d", def->myId);
		delete def;
		return entry;
	}

	// A hit in the pending list creates the sound within this call, so the first use of a delayed
	// id also bears the cost of loading it.
	ManagedSound* locFind(s32 anId)
	{
		ManagedSound* entry = nullptr;
		if (locManaged().Find(anId, entry))
			return entry;
		QC_GrowingArray<QS2_ManagedSoundDef*>& pending = locPending();
		for (s32 i = 0; i < pending.Count(); ++i)
			if (pending[i]->myId == anId)
				return locGetSound(i);
		return nullptr;
	}
}

bool QS2_Utility::AddManagedSoundsFromFile(const char* aFileName)
{
	if (!QS2_Engine::ourEngine)
	{
		QC_LOG("QS2_Utility::AddManagedSoundsFromFile(): QS2_Engine instance does not exist");
		return false;
	}
	Ice* root = Ice::Create(aFileName);
	if (!root)
	{
		QC_LOG("QS2_Utility::AddManagedSoundsFromFile(): failed to parse '%s'", aFileName);
		return false;
	}
	// Groups are walked depth first with a stack of {node, next index}.
	struct Level
	{
		const Ice* myNode;
		u32 myIndex;
	};
	QC_GrowingArray<Level> stack;
	(void)stack.Init(8, 8);
	(void)stack.Add(Level{root, 0});
	// The first definition that fails ends the walk with false; sounds added before it stay.
	bool resultFlag = true;
	while (resultFlag && stack.Count() > 0)
	{
		// The reference points into the stack's storage, so it must not be used again after an Add
		// or a removal.
		Level& top = stack[stack.Count() - 1];
		if (top.myIndex >= Ice::GetNumMembers(top.myNode, true))
		{
			(void)stack.RemoveAtIndex(stack.Count() - 1);
			continue;
		}
		// The index moves on before a group is pushed, so the walk resumes behind that group: for
		// a group at index 1 it is already 2 when the group's own members are done.
		const Ice* entry = Ice::GetMemberAtIndex(top.myNode, top.myIndex++);
		// Entries of other types, and groups nested deeper than MAX_DEPTH allows, are passed over
		// without failing the load.
		if (Ice::IsType(entry, "QS_Sound"))
			resultFlag = AddManagedSound(entry, 0);
		else if (Ice::IsType(entry, "QS_SoundGroup") && stack.Count() < s32(Ice::MAX_DEPTH))
			(void)stack.Add(Level{entry, 0});
	}
	Ice::Delete(root);
	return resultFlag;
}

bool QS2_Utility::AddManagedSound(const Ice* aDefinition, u32 aCategoryKey)
{
	if (!QS2_Engine::ourEngine)
	{
		QC_LOG("QS2_Utility::AddManagedSound(): QS2_Engine instance does not exist");
		return false;
	}
	if (!Ice::IsType(aDefinition, "QS_Sound"))
	{
		QC_LOG("QS2_Utility::AddManagedSound(): invalid object type '%d'", s32(Ice::GetName(aDefinition)));
		return false;
	}
	QT_MutexLock lock(QS2_Engine::GetSoundLock());
	const s32 id = s32(Ice::GetName(aDefinition));
	ManagedSound* existing = nullptr;
	// An id that is already loaded counts as success and keeps its pool; the new definition is not
	// even read.
	if (locManaged().Find(id, existing))
		return true;
	// With delayed loading off every sound loads now; with it on, only ids on the preload list do.
	bool immediateFlag = !ourDelayedLoadFlag;
	for (s32 preload : ourPreloadIds)
		immediateFlag = immediateFlag || preload == id;
	QS2_ManagedSoundDef* def = locReadDefinition(aDefinition, "AddManagedSound", true);
	if (!def)
		return false;
	def->myCategoryKey = aCategoryKey;
	// The pending list takes over def here, and locGetSound or DestroyAll deletes it later.
	if (!immediateFlag)
		return locPending().Add(def);
	const bool resultFlag = locAddInternal(def) != nullptr;
	delete def;
	return resultFlag;
}

bool QS2_Utility::Play(s32 anId)
{
	if (!QS2_Engine::ourEngine)
		return false;
	QT_MutexLock lock(QS2_Engine::GetSoundLock());
	ManagedSound* entry = locFind(anId);
	if (!entry)
	{
		QC_LOG("QS2_Utility::Play() failed to find sound for id %d", anId);
		return false;
	}
	// The first idle instance is used. When the whole pool is playing the request is refused,
	// where PlayAtPosition would try to take over an instance.
	for (s32 i = 0; i < entry->myInstanceCount; ++i)
		if (!entry->myInstances[i]->IsPlaying())
			return entry->myInstances[i]->Play(false, 0.0f, 1);
	return false;
}

bool QS2_Utility::PlayAtPosition(s32 anId, f32 aX, f32 aY, f32 aZ)
{
	QS2_Engine* engine = QS2_Engine::ourEngine;
	if (!engine)
		return false;
	QT_MutexLock lock(QS2_Engine::GetSoundLock());
	ManagedSound* entry = locFind(anId);
	if (!entry || entry->myInstanceCount <= 0)
		return false;
	const f32 dx = engine->myListenerX - aX, dy = engine->myListenerY - aY, dz = engine->myListenerZ - aZ;
	const f32 distance = std::sqrt(dx * dx + dy * dy + dz * dz);
	// All instances share one sound, so the first one's range holds for the pool. A request out of
	// range ends here, before a playing instance could be stopped for it.
	if (distance >= entry->myInstances[0]->mySound->myMaxDistance)
		return false;
	QS2_SoundInstance* chosen = nullptr;
	for (s32 i = 0; i < entry->myInstanceCount && !chosen; ++i)
		if (!entry->myInstances[i]->IsPlaying())
			chosen = entry->myInstances[i];
	if (!chosen)
	{
		// With no idle instance, the one last heard farthest away gives way, but only if it is at
		// least as far as the new sound. For a request at 10 and last distances 4, 12 and 30 the
		// third is taken; with 4, 6 and 9 the request is refused. On a tie the later instance
		// wins.
		f32 farthest = -1.0f;
		for (s32 i = 0; i < entry->myInstanceCount; ++i)
		{
			QS2_SoundInstance* instance = entry->myInstances[i];
			if (instance->myLastDistance >= distance && instance->myLastDistance >= farthest)
			{
				farthest = instance->myLastDistance;
				chosen = instance;
			}
		}
		if (!chosen)
			return false;
		chosen->Stop();
	}
	// Set before Play, so that the new play does not begin at the instance's previous place.
	chosen->myX = aX;
	chosen->myY = aY;
	chosen->myZ = aZ;
	return chosen->Play(false, 0.0f, 1);
}

bool QS2_Utility::AddFileSound(s32 aKey, const char* aFileName)
{
	if (!QS2_Engine::ourEngine || !aFileName || !aFileName[0])
		return false;
	QT_MutexLock lock(QS2_Engine::GetSoundLock());
	ManagedSound* existing = nullptr;
	// Keys share one map with the definition ids. A key in use returns true and keeps its present
	// sound, even when the file name differs.
	if (locManaged().Find(aKey, existing))
		return true;
	QS2_SoundInstance* instance = QS2_Engine::CreateSoundFromFile(aFileName, 0, nullptr, 0);
	if (!instance)
		return false;
	locManaged()[aKey] = new ManagedSound{1, new QS2_SoundInstance*[1]{instance}};
	return true;
}

// Loads a waiting definition like Play does. The pool still owns the instance, so the pointer ends
// with DestroySound or DestroyAll.
QS2_SoundInstance* QS2_Utility::GetFirstInstance(s32 anId)
{
	if (!QS2_Engine::ourEngine)
		return nullptr;
	QT_MutexLock lock(QS2_Engine::GetSoundLock());
	ManagedSound* entry = locFind(anId);
	return entry && entry->myInstanceCount > 0 ? entry->myInstances[0] : nullptr;
}

void QS2_Utility::DestroySound(s32 anId)
{
	if (!QS2_Engine::ourEngine)
		return;
	QT_MutexLock lock(QS2_Engine::GetSoundLock());
	ManagedSound* entry = nullptr;
	// Asks the map directly, since locFind would load a waiting definition only to destroy it.
	if (!locManaged().Find(anId, entry))
	{
		QC_LOG("QS2_Utility::DestroySound() failed to find sound for id %d", anId);
		return;
	}
	(void)locManaged().RemoveKey(anId);
	locFreeEntry(entry);
}

void QS2_Utility::DestroyAll()
{
	QT_MutexLock lock(QS2_Engine::GetSoundLock());
	if (QS2_Engine::ourEngine)
		for (u32 i = 0; i < locManaged().GetSize(); ++i)
			if (locManaged().IsUsed(i))
				locFreeEntry(locManaged().GetValue(i));
	locManaged().Clear();
	locPending().DeleteAll();
	locPending().Clear();
}

QS2_SoundInstance* QS2_Utility::Create3DSound(const Ice* aDefinition)
{
	QS2_Engine* engine = QS2_Engine::ourEngine;
	if (!engine)
	{
		QC_LOG("QS2_Utility::Create3DSound(): QS2_Engine instance does not exist");
		return nullptr;
	}
	if (!Ice::IsType(aDefinition, "QS_Sound"))
	{
		QC_LOG("QS2_Utility::Create3DSound(): invalid object type '%d'", s32(Ice::GetName(aDefinition)));
		return nullptr;
	}
	QT_MutexLock lock(QS2_Engine::GetSoundLock());
	const s32 id = s32(Ice::GetName(aDefinition));
	ManagedSound* existing = nullptr;
	// A loaded id is refused here, while AddManagedSound treats it as success.
	if (locManaged().Find(id, existing))
		return nullptr;
	QS2_ManagedSoundDef* def = locReadDefinition(aDefinition, "Create3DSound", false);
	if (!def)
		return nullptr;
	QS2_SoundDesc desc;
	desc.myCategoryKey = 4;
	desc.myChannelSpecs = def->mySpecs;
	desc.myChannelSpecCount = def->mySpecCount;
	desc.myInstanceLimit = u32(def->myInstanceCount);
	QS2_Sound* sound = engine->CreateSound(desc, QS2_Engine::CREATE_CATEGORY | QS2_Engine::CREATE_LIMIT | QS2_Engine::CREATE_3D);
	// The arrays desc points to belong to def, so desc must not be used past this line.
	delete def;
	if (!sound)
	{
		QC_LOG("QS2_Utility::Create3DSound(): failed to load '%d'", id);
		return nullptr;
	}
	QS2_SoundInstance* instance = engine->CreateInstance(sound);
	// If CreateInstance failed, this gives up the reference held here and null is returned.
	// Otherwise the instance keeps the sound, and the caller has to destroy it, as it is in no
	// pool.
	QS2_ReleaseSound(sound);
	return instance;
}

u32 QS2_Utility::GetManagedCount()
{
	QT_MutexLock lock(QS2_Engine::GetSoundLock());
	return locManaged().Count();
}

// Falls by one when a waiting id is first used, whether or not its load succeeds.
u32 QS2_Utility::GetPendingCount()
{
	QT_MutexLock lock(QS2_Engine::GetSoundLock());
	return u32(locPending().Count());
}

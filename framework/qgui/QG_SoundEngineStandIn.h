// QG_SoundEngineStandIn: the stand-in for the sound engine's managed sounds,
// as far as the GUI's feedback sounds use them. The sound engine will
// implement it and replace the name. Without an instance (the default) every
// GUI sound is silent. Main thread only.
#pragma once

#include "QC_Types.h"

class QG_SoundEngineStandIn
{
public:
	// The process's sound engine, or null.
	static QG_SoundEngineStandIn* GetInstance() { return ourInstance; }
	// Null removes it; not owned.
	static void SetInstance(QG_SoundEngineStandIn* anEngine) { ourInstance = anEngine; }

	virtual ~QG_SoundEngineStandIn() {}
	// A managed sound with that id exists.
	virtual bool HasManagedSound(u32 anId) = 0;
	// Creates the managed sound anId from a file; false when it cannot.
	virtual bool CreateManagedSound(u32 anId, const char* aFileName) = 0;
	virtual void PlayManagedSound(u32 anId) = 0;
	virtual void DestroyManagedSound(u32 anId) = 0;

private:
	static QG_SoundEngineStandIn* ourInstance;
};

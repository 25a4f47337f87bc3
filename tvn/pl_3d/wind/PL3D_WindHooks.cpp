/*
 * Answers both wind hooks from one wind system it does not own: the presence test stores the asked
 * position per thread, and the wind query, which takes no arguments, reads it back.
 */
#include "PL3D_WindHooks.h"

#include "TV3D_WindSystem.h"

namespace
{
	const TV3D_WindSystem* locSystem = nullptr;
	f32 locSizeX = 0.0f;
	f32 locSizeZ = 0.0f;
	// The position of the calling thread's last presence question.
	thread_local QC_Vector3f locAsked;

	bool locHasWind(f32 anX, f32 aY, f32 aZ)
	{
		locAsked = QC_Vector3f(anX, aY, aZ);
		// Height is not tested, and the far edges lie outside: with a size of 512, x = 512 answers
		// false.
		return locSystem && anX >= 0.0f && aZ >= 0.0f && anX < locSizeX && aZ < locSizeZ;
	}

	QC_Vector3f locWind()
	{
		if (!locSystem)
			return QC_Vector3f(0.0f, 0.0f, 0.0f);
		QC_Vector3f wind = locSystem->GetWind(locAsked);
		const f32 length2 = wind.Length2();
		// Comparing squares keeps a zero wind from being divided by its length; a wind of length
		// 30 is scaled by 15 / 30.
		if (length2 > PL3D_WindHooks::MAX_WIND * PL3D_WindHooks::MAX_WIND)
			wind *= PL3D_WindHooks::MAX_WIND / wind.Length();
		return wind;
	}
}

void PL3D_WindHooks::Install(const TV3D_WindSystem* aSystem, f32 aMapSizeX, f32 aMapSizeZ)
{
	if (!aSystem)
	{
		Uninstall();
		return;
	}
	locSystem = aSystem;
	locSizeX = aMapSizeX;
	locSizeZ = aMapSizeZ;
	ourHasWind = &locHasWind;
	ourWind = &locWind;
}

void PL3D_WindHooks::Uninstall()
{
	ourHasWind = nullptr;
	ourWind = nullptr;
	// The sizes stay set, since a null system alone makes the two functions answer false and a
	// zero wind.
	locSystem = nullptr;
}

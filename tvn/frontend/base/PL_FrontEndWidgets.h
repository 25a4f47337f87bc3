// PL_FrontEndWidgets: the front-end screens' widget lookup. A widget is
// found by name on the handler's bound GUI and checked against the class
// the handler expects; a missing widget or one of another class is logged
// as "Failed to find widget '%s'" and gives null, which makes the handler's
// Activate fail.
#pragma once

#include "QC_Hash.h"
#include "QC_Types.h"
#include "QG_Widget.h"

class QG_Gui;

namespace PL_FrontEndWidgets
{
	// The widget named aName of aGui (any class); null (logged) when missing.
	QG_Widget* FindBase(QG_Gui* aGui, const char* aName);
	// Logs the lookup failure of aName.
	void LogMissing(const char* aName);

	// The widget named aName of class T into aWidgetOut; null (logged) when
	// missing or of another class.
	template <class T>
	T* Find(QG_Gui* aGui, const char* aName, T*& aWidgetOut)
	{
		QG_Widget* widget = FindBase(aGui, aName);
		aWidgetOut = dynamic_cast<T*>(widget);
		if (widget && !aWidgetOut)
			LogMissing(aName);
		return aWidgetOut;
	}

	inline s32 Id(const char* aName) { return s32(QC_HashString(aName)); }

	// Widget states of the front end.
	constexpr s32 STATE_NORMAL = 0;
	constexpr s32 STATE_DISABLED = 1;
	constexpr s32 STATE_HIDDEN = 2;

	// Input flags the screens test.
	constexpr u32 FLAG_POINTER_OVER = 0x1;
	constexpr u32 FLAG_PRESSED = 0x40;
	constexpr u32 FLAG_RELEASED = 0x800;
	constexpr u32 FLAG_ACTIVATED = 0x20000;
	constexpr u32 FLAG_COMMITTED = 0x40000;
	constexpr u32 FLAG_ESCAPE = 0x100000;
	constexpr u32 FLAG_ENTER = 0x200000;
}

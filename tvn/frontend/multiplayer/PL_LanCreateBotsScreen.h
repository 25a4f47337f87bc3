// PL_LanCreateBotsScreen: a LAN bot screen of one class T with its single
// instance (GetInstance), set by the construction and cleared by the
// destruction; the server settings screen and tests reach the screens
// through it. Main thread only.
#pragma once

#include "PL_LanCreateBotsHandler.h"

template <class T>
class PL_LanCreateBotsScreen : public PL_LanCreateBotsHandler
{
public:
	static T* GetInstance() { return static_cast<T*>(ourInstance); }

protected:
	PL_LanCreateBotsScreen(const PL_FrontEndContext& aContext, s32 aBotMode) : PL_LanCreateBotsHandler(aContext, aBotMode)
	{
		ourInstance = this;
	}
	~PL_LanCreateBotsScreen() override
	{
		if (ourInstance == this)
			ourInstance = nullptr;
	}

private:
	// The screen as its base while it is made and goes (it is a T only in
	// between).
	static inline PL_LanCreateBotsScreen* ourInstance = nullptr;
};

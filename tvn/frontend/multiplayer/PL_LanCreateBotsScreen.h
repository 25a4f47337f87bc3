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
	static T* GetInstance() { return ourInstance; }

protected:
	PL_LanCreateBotsScreen(const PL_FrontEndContext& aContext, s32 aBotMode) : PL_LanCreateBotsHandler(aContext, aBotMode)
	{
		ourInstance = static_cast<T*>(this);
	}
	~PL_LanCreateBotsScreen() override
	{
		if (ourInstance == static_cast<T*>(this))
			ourInstance = nullptr;
	}

private:
	static inline T* ourInstance = nullptr;
};

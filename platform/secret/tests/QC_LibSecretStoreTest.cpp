// The store against a session without any secret service: every call must
// fail at once and leave no secret behind, so the program falls back to
// remembering only the e-mail address. (CI has no desktop session; a machine
// with a keyring is not needed to hold these.)
#include "QC_LibSecretStore.h"
#include "QC_Str.h"
#include "SavedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
	// Points the session bus at an address where nothing listens, and keeps
	// GLib from starting a bus of its own, for the life of the object.
	class NoSessionBus
	{
	public:
		NoSessionBus()
		{
			setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/torvane-test-bus", 1);
			unsetenv("DISPLAY");
		}

	private:
		SavedEnvironment mySaved{"DBUS_SESSION_BUS_ADDRESS", "DISPLAY"};
	};
}

TEST(QC_LibSecretStore, WithoutASecretServiceNothingIsKeptOrFound)
{
	NoSessionBus noBus;
	QC_LibSecretStore store;
	EXPECT_FALSE(store.Store("player@example.com", u"hunter2"));
	QC_Str<char16_t> found = u"stale";
	EXPECT_FALSE(store.Lookup("player@example.com", found));
	EXPECT_TRUE(found.IsEmpty());
	EXPECT_FALSE(store.Remove("player@example.com"));
}

TEST(QC_LibSecretStore, AnEmptyAccountIsRefusedWithoutAskingTheService)
{
	NoSessionBus noBus;
	QC_LibSecretStore store;
	EXPECT_FALSE(store.Store("", u"hunter2"));
	EXPECT_FALSE(store.Store(nullptr, u"hunter2"));
	QC_Str<char16_t> found;
	EXPECT_FALSE(store.Lookup("", found));
	EXPECT_TRUE(store.Remove(""));
}

// The store against a session without any secret service: every call must
// fail at once and leave no secret behind, so the program falls back to
// remembering only the e-mail address. (CI has no desktop session; a machine
// with a keyring is not needed to hold these.)
#include "QC_LibSecretStore.h"
#include "QC_Str.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace
{
	// Points the session bus at an address where nothing listens, and keeps
	// GLib from starting a bus of its own, for the life of the object.
	class NoSessionBus
	{
	public:
		NoSessionBus()
		{
			Save("DBUS_SESSION_BUS_ADDRESS", myBus);
			Save("DISPLAY", myDisplay);
			setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/torvane-test-bus", 1);
			unsetenv("DISPLAY");
		}
		~NoSessionBus()
		{
			Restore("DBUS_SESSION_BUS_ADDRESS", myBus);
			Restore("DISPLAY", myDisplay);
		}

	private:
		static void Save(const char* aName, std::optional<std::string>& aOut)
		{
			if (const char* value = std::getenv(aName))
				aOut = value;
		}
		static void Restore(const char* aName, const std::optional<std::string>& aValue)
		{
			if (aValue)
				setenv(aName, aValue->c_str(), 1);
			else
				unsetenv(aName);
		}

		std::optional<std::string> myBus;
		std::optional<std::string> myDisplay;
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

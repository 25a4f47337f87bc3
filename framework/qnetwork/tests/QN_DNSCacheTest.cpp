/*
 * Checks that the DNS cache asks the resolver once per name and answers later look-ups from its
 * own entries. The fixture creates a fresh cache for each of its tests and installs scripted host
 * names, whose counter shows whether a look-up reached the resolver. Dotted addresses bypass the
 * resolver but are still cached, while failures are not.
 */
#include "QN_DNSCache.h"

#include "QN_HostNamesTest.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <string>

using namespace QN_Test;

namespace
{
	class QN_DNSCacheTest : public ::testing::Test
	{
	protected:
		void SetUp() override { ASSERT_TRUE(QN_DNSCache::Create()); }
		void TearDown() override { EXPECT_TRUE(QN_DNSCache::Destroy()); }

		QN_DNSCache& Cache() { return *QN_DNSCache::GetInstance(); }

		TestHostNames myNames;
	};

	TEST_F(QN_DNSCacheTest, DottedAddressIsKeptWithoutAskingTheResolver)
	{
		const QN_DNSEntry* entry = Cache().Lookup("10.1.2.3");
		ASSERT_NE(nullptr, entry);
		EXPECT_EQ(htonl(0x0A010203), entry->myAddress);
		EXPECT_STREQ("10.1.2.3", entry->myName.GetText());
		EXPECT_EQ(0, ourLookupCount.load());
		// The same pointer comes back, so the second look-up found the stored entry and did not
		// build another.
		EXPECT_EQ(entry, Cache().Lookup("10.1.2.3"));
		EXPECT_EQ(1u, Cache().GetEntryCount());
	}

	TEST_F(QN_DNSCacheTest, NameIsLookedUpOncePerRunAndCaseMatters)
	{
		QC_StaticString<64> text;
		EXPECT_STREQ("127.0.0.1", Cache().LookupAddressString("host.loop.test", text).GetText());
		EXPECT_STREQ("127.0.0.1", Cache().LookupAddressString("host.loop.test", text).GetText());
		EXPECT_EQ(1, ourLookupCount.load());
		// The scripted names answer by suffix, so this spelling resolves too, but the cache treats
		// it as a new name and asks again.
		ASSERT_NE(nullptr, Cache().Lookup("HOST.loop.test"));
		EXPECT_EQ(2, ourLookupCount.load());
		EXPECT_EQ(2u, Cache().GetEntryCount());
	}

	TEST_F(QN_DNSCacheTest, NameThatDoesNotResolveIsNotKept)
	{
		QC_StaticString<64> text;
		// Old text in the buffer shows that a failed look-up empties it and does not leave a stale
		// address.
		text.Assign("old");
		EXPECT_STREQ("", Cache().LookupAddressString("missing.test", text).GetText());
		EXPECT_EQ(nullptr, Cache().Lookup("missing.test"));
		// Both failed calls reached the resolver, since no entry was stored to answer the second.
		EXPECT_EQ(2, ourLookupCount.load());
		EXPECT_EQ(0u, Cache().GetEntryCount());
		EXPECT_EQ(INADDR_NONE, QN_DNSCache::ResolveName("missing.test"));
	}

	TEST_F(QN_DNSCacheTest, LongNameIsKeptAndFoundByItsFirst63Characters)
	{
		std::string name(70, 'a');
		name += ".loop.test";
		const QN_DNSEntry* entry = Cache().Lookup(name.c_str());
		ASSERT_NE(nullptr, entry);
		EXPECT_EQ(63u, entry->myName.GetLength());
		// Shares the first 63 letters and then differs. It would resolve if asked, so the count of
		// 1 proves that the cache answered.
		std::string other = name.substr(0, 63) + "-different-tail.loop.test";
		EXPECT_EQ(entry, Cache().Lookup(other.c_str()));
		EXPECT_EQ(1, ourLookupCount.load());
	}

	TEST(QN_DNSCacheLife, CreateAndDestroyKeepOneCache)
	{
		EXPECT_EQ(nullptr, QN_DNSCache::GetInstance());
		ASSERT_TRUE(QN_DNSCache::Create());
		QN_DNSCache* cache = QN_DNSCache::GetInstance();
		ASSERT_TRUE(QN_DNSCache::Create());
		EXPECT_EQ(cache, QN_DNSCache::GetInstance());
		EXPECT_TRUE(QN_DNSCache::Destroy());
		EXPECT_EQ(nullptr, QN_DNSCache::GetInstance());
		// Destroying when there is no cache still counts as success.
		EXPECT_TRUE(QN_DNSCache::Destroy());
	}
}

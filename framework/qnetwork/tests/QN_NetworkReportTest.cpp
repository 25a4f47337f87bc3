/*
 * Checks the network report at both of its stages: ReadSystem fills a QN_NetSnapshot from system
 * files, and Format turns a snapshot into text and a QN_NetFacts. Format is tested on snapshots
 * built by hand, ReadSystem on a small file tree in a temporary folder, and Build on the real
 * machine. Expected texts are compared byte for byte, so tabs, trailing spaces and column widths
 * in them matter.
 */
#include "QN_NetworkReport.h"

#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{
	// Takes the next free entry of the snapshot's array and returns a reference into it, valid as
	// long as the snapshot, so a test can change single fields afterwards. A null aAddress leaves
	// the adapter without an address.
	QN_NetAdapter& AddAdapter(QN_NetSnapshot& aSnapshot, const char* aName, s32 aStatus, const char* aAddress)
	{
		QN_NetAdapter& adapter = aSnapshot.myAdapters[aSnapshot.myAdapterCount++];
		adapter.myName.Assign(aName);
		adapter.myDescription.Format("%s card", aName);
		// The count has already grown by one above, so the first adapter gets index 2, the next 3.
		adapter.myIndex = aSnapshot.myAdapterCount + 1;
		adapter.myAttributesFlag = true;
		adapter.myMtu = 1500;
		adapter.myLinkType = 1;
		adapter.myStatus = aStatus;
		adapter.myMedium = QN_NetAdapter::MEDIUM_UNSPECIFIED;
		if (aAddress)
		{
			adapter.myAddresses[0].myAddress.Assign(aAddress);
			adapter.myAddresses[0].myMask.Assign("255.255.0.0");
			adapter.myAddressCount = 1;
		}
		return adapter;
	}

	// Stands for a system that was read with success but holds no adapters, routes or DNS servers
	// yet. The two flags set this apart from a failed read; tests add just the entries they need.
	std::unique_ptr<QN_NetSnapshot> MakeSnapshot()
	{
		auto snapshot = std::make_unique<QN_NetSnapshot>();
		snapshot->myOperatingSystem.Assign("Linux 6.1 x86_64");
		snapshot->myAdaptersReadFlag = true;
		snapshot->myRoutesReadFlag = true;
		return snapshot;
	}

	struct Formatted
	{
		std::string myReport;
		QN_NetFacts myFacts;
	};

	// The fixed-size report buffer is kept on the heap, off the test's stack. Its text is copied
	// out because the buffer ends with this function, and each call starts with fresh facts.
	Formatted FormatReport(const QN_NetSnapshot& aSnapshot)
	{
		auto report = std::make_unique<QC_StaticString<QN_NetworkReport::REPORT_SIZE>>();
		Formatted formatted;
		QN_NetworkReport::Format(aSnapshot, *report, formatted.myFacts);
		formatted.myReport = report->GetText();
		return formatted;
	}

	bool Has(const std::string& aText, const std::string& aPart)
	{
		return aText.find(aPart) != std::string::npos;
	}

	// Must match the formatter's output exactly, spelling included. It is expected once there is
	// at least one warning, whichever it is.
	const char* const locBoxLine = " ! Network problems where detected - you may experience problems with online and multiplayer games. !\n";
}

TEST(QN_NetworkReportTest, SummaryWarnsOfLinkLocalCardsMissingDnsAndNoWorkingCard)
{
	// A card counts as working only when it is up and its address is not link-local (169.254.x.x).
	// That is why the first case raises two warnings, and why a good address on a card that is
	// down still gives the no-card warning. A link-local DNS server counts like having none.
	struct Case
	{
		const char* myName;
		const char* myAddress;
		s32 myStatus;
		const char* myDns;
		bool myLinkLocalFlag;
		bool myDnsWarningFlag;
		bool myNoCardFlag;
	};
	const Case cases[] = {
		{"only a link-local card", "169.254.3.4", QN_NetAdapter::STATUS_UP, "192.168.1.1", true, false, true},
		{"a working card", "192.168.1.20", QN_NetAdapter::STATUS_UP, "192.168.1.1", false, false, false},
		{"a working card that is down", "192.168.1.20", QN_NetAdapter::STATUS_DOWN, "192.168.1.1", false, false, true},
		{"DNS servers only link-local", "192.168.1.20", QN_NetAdapter::STATUS_UP, "169.254.0.1", false, true, false},
		{"no DNS server", "10.0.0.2", QN_NetAdapter::STATUS_UP, nullptr, false, true, false},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myName);
		auto snapshot = MakeSnapshot();
		AddAdapter(*snapshot, "eth0", test.myStatus, test.myAddress);
		// A null name leaves the DNS list empty, which is the case of no server at all.
		if (test.myDns)
			snapshot->myDnsServers[snapshot->myDnsServerCount++].Assign(test.myDns);
		const Formatted formatted = FormatReport(*snapshot);
		const std::string& report = formatted.myReport;

		// Comparing with the flag, rather than expecting true, also checks that a warning stays
		// away where it does not belong.
		EXPECT_EQ(Has(report, " ! Found a LINK-LOCAL network card. You may have connection and/or DHCP errors.\n"), test.myLinkLocalFlag);
		EXPECT_EQ(Has(report, " ! DNS Server may be unavailable or inaccessible.\n"), test.myDnsWarningFlag);
		EXPECT_EQ(Has(report, " ! No correctly setup network card was found.\n"), test.myNoCardFlag);
		const bool warnedFlag = test.myLinkLocalFlag || test.myDnsWarningFlag || test.myNoCardFlag;
		EXPECT_EQ(Has(report, locBoxLine), warnedFlag);
		EXPECT_EQ(Has(report, " * Network appears to function ok.\n"), !warnedFlag) << report;
		// Position 0 means the report begins with this heading, blank lines included; finding it
		// further on would not do.
		EXPECT_EQ(report.find("\n\n--------------------- Network information ----------------------\nOperating system:    Linux 6.1 x86_64\n"), 0u);
		EXPECT_TRUE(Has(report, std::string("\tIP Address:     ") + test.myAddress + "  \tmask: 255.255.0.0\n"));
	}
}

TEST(QN_NetworkReportTest, AdapterBlockShowsTheHardwareAddressAndRecordsItsValue)
{
	auto snapshot = MakeSnapshot();
	QN_NetAdapter& adapter = AddAdapter(*snapshot, "eth0", QN_NetAdapter::STATUS_UP, "192.168.1.20");
	const u8 hardware[] = {0x00, 0x1B, 0x21, 0x9A, 0x00, 0x01};
	std::copy(hardware, hardware + 6, adapter.myHardwareAddress);
	adapter.myHardwareAddressLength = 6;
	adapter.myGateways[adapter.myGatewayCount++].Assign("192.168.1.1");
	snapshot->myDnsServers[snapshot->myDnsServerCount++].Assign("192.168.1.1");
	snapshot->myDnsServers[snapshot->myDnsServerCount++].Assign("8.8.8.8");

	const Formatted formatted = FormatReport(*snapshot);
	// Hardware bytes print in hex without leading zeros, so 00 becomes 0 and 01 becomes 1. The DNS
	// servers belong to the snapshot, yet are listed in the adapter's block.
	EXPECT_TRUE(Has(formatted.myReport,
		"\nAdapter name:   eth0\n\tAdapter index:  2 (0x2)\n\tAdapter id:     eth0\n\tAdapter Desc:   eth0 card\n"
		"\tAdapter medium: Unspecified\n\tAdapter Flags:  0\n\tAdapter MTU:    1500\n\tAdapter type:   MIB_IF_TYPE_ETHERNET\n"
		"\tAdapter IfType: IF_TYPE_ETHERNET_CSMACD\n\tAdapter Status: IfOperStatusUp\n\tAdapter Addr:   0-1b-21-9a-0-1 \n"
		"\tAdapter DNS:    192.168.1.1 \t8.8.8.8 \t\n\tIP Address:     192.168.1.20  \tmask: 255.255.0.0\n"
		"\tGateway:        192.168.1.1\n\tDHCP Enabled:   No\tHave Wins:      No\n"))
		<< formatted.myReport;
	// The first four bytes, 00 1B 21 9A, read as a little-endian 32-bit number give 0x9A211B00.
	// Its top bit is set, so widening it as a signed value fills the upper half with ones. The
	// last two bytes do not enter the value.
	EXPECT_EQ(formatted.myFacts.myHardwareAddressValue, 0xFFFFFFFF9A211B00ull);
	EXPECT_EQ(formatted.myFacts.myDnsServerCount, 2u);

	// The value leaves the machine only hashed: stable, and not the value.
	const u64 hashed = QN_NetworkReport::HashHardwareAddressValue(0xFFFFFFFF9A211B00ull);
	EXPECT_NE(hashed, 0xFFFFFFFF9A211B00ull);
	EXPECT_EQ(hashed, QN_NetworkReport::HashHardwareAddressValue(0xFFFFFFFF9A211B00ull));
	// Two inputs that differ by one in the lowest byte must still be told apart after hashing.
	EXPECT_NE(hashed, QN_NetworkReport::HashHardwareAddressValue(0xFFFFFFFF9A211B01ull));
}

// The adapters are chosen so that each fact has a different source: the name comes from eth1, the
// first one up, the largest MTU and DHCP from eth2, and the wireless device from wlan0.
TEST(QN_NetworkReportTest, FactsCountAdaptersAndRecordTheFirstOneUp)
{
	auto snapshot = MakeSnapshot();
	AddAdapter(*snapshot, "eth0", QN_NetAdapter::STATUS_DOWN, nullptr);
	AddAdapter(*snapshot, "eth1", QN_NetAdapter::STATUS_UP, "10.0.0.2");
	QN_NetAdapter& second = AddAdapter(*snapshot, "eth2", QN_NetAdapter::STATUS_UP, "10.0.1.2");
	second.myMtu = 9000;
	second.myDhcpFlag = true;
	second.myDhcpServer.Assign("10.0.1.1");
	second.myLeaseObtained = 1700000000;
	QN_NetAdapter& wireless = AddAdapter(*snapshot, "wlan0", QN_NetAdapter::STATUS_DORMANT, nullptr);
	wireless.myMedium = QN_NetAdapter::MEDIUM_WIRELESS_LAN;

	const Formatted formatted = FormatReport(*snapshot);
	const QN_NetFacts& facts = formatted.myFacts;
	EXPECT_EQ(facts.myAdapterCount, 4u);
	EXPECT_EQ(facts.myAdaptersUp, 2u);
	// Up and down do not add up to the four adapters: the dormant wlan0 counts as neither.
	EXPECT_EQ(facts.myAdaptersDown, 1u);
	EXPECT_TRUE(facts.myDhcpFlag);
	EXPECT_EQ(facts.myMtu, 9000u);
	// This fact holds the adapter's description, while the wireless one below holds its short
	// name.
	EXPECT_STREQ(facts.myAdapterName, "eth1 card");
	EXPECT_STREQ(facts.myWirelessDevice, "wlan0");
	EXPECT_TRUE(Has(formatted.myReport, "\tDHCP Enabled:   Yes\n\tDHCP Server:    10.0.1.1\n\tLease Obtained: 1700000000\n"));
	EXPECT_TRUE(Has(formatted.myReport, "\tAdapter medium: WirelessLan\n"));
	// The link type of wlan0 is 1 like that of the wired cards, so the formatter cannot go by the
	// link type alone here.
	EXPECT_TRUE(Has(formatted.myReport, "\tAdapter IfType: IF_TYPE_IEEE80211\n"));

	// An adapter whose attributes could not be read shows what is unknown
	// and makes the largest MTU unknown too.
	snapshot->myAdapters[0].myAttributesFlag = false;
	const Formatted unknown = FormatReport(*snapshot);
	// The mark for an unknown MTU is the largest u32, printed below as 4294967295, so the 9000 of
	// eth2 cannot exceed it.
	EXPECT_EQ(unknown.myFacts.myMtu, 0xFFFFFFFFu);
	EXPECT_TRUE(Has(unknown.myReport, "\nAdapter name:   (query not supported)\n"));
	EXPECT_TRUE(Has(unknown.myReport, "\tAdapter Flags:  4294967295\n\tAdapter MTU:    4294967295\n"));
}

// Lays out the parts of /sys, /proc, /run and /etc that are read, then passes the temporary folder
// as the root, so the values checked here come from these files and not from the machine running
// the test.
TEST(QN_NetworkReportTest, ReadsAdaptersRoutesAndDnsServersUnderARootFolder)
{
	TestTempFolder root;
	namespace fs = std::filesystem;
	// Writes one small file per attribute, each ending in a newline as the kernel's do, and
	// returns the interface's folder so that more can be put inside it.
	auto adapter = [&](const char* aName, const char* aFlags, const char* aType, const char* aState, const char* aAddress,
					   const char* aIndex) {
		const std::string folder = root.Path() + "/sys/class/net/" + aName;
		fs::create_directories(folder);
		TestTempFolder::Write(folder + "/flags", std::string(aFlags) + "\n");
		TestTempFolder::Write(folder + "/type", std::string(aType) + "\n");
		TestTempFolder::Write(folder + "/operstate", std::string(aState) + "\n");
		TestTempFolder::Write(folder + "/address", std::string(aAddress) + "\n");
		TestTempFolder::Write(folder + "/ifindex", std::string(aIndex) + "\n");
		TestTempFolder::Write(folder + "/mtu", "1500\n");
		return folder;
	};
	// Written like the other two but not to be returned, so eth0 is expected at position 0 and
	// wlan0 at 1.
	adapter("lo", "0x9", "772", "unknown", "00:00:00:00:00:00", "1");
	const std::string eth = adapter("eth0", "0x1003", "1", "up", "00:1b:21:9a:00:01", "2");
	const std::string wlan = adapter("wlan0", "0x1003", "1", "dormant", "a0:b1:c2:d3:e4:f5", "3");
	// The type file says 1 for both cards; this folder is what marks wlan0 as wireless.
	fs::create_directories(wlan + "/wireless");
	fs::create_directories(root.Path() + "/drivers/e1000e");
	fs::create_directories(eth + "/device");
	// The driver's name is the last part of the link's target, which gives the description "eth0
	// (e1000e)".
	fs::create_directory_symlink(root.Path() + "/drivers/e1000e", eth + "/device/driver");
	fs::create_directories(root.Path() + "/run/systemd/netif/leases");
	// Lease files are named after the interface index: 2 is eth0. No file exists for index 3, so
	// wlan0 must come back without DHCP.
	TestTempFolder::Write(root.Path() + "/run/systemd/netif/leases/2", "# comment\nADDRESS=192.168.1.20\nSERVER_ADDRESS=192.168.1.1\n");
	fs::create_directories(root.Path() + "/etc");
	TestTempFolder::Write(root.Path() + "/etc/resolv.conf",
		"# resolv\nsearch example.org\nnameserver 192.168.1.1\nnameserver fe80::1\n  nameserver\t8.8.4.4\n");
	fs::create_directories(root.Path() + "/proc/net");
	TestTempFolder::Write(root.Path() + "/proc/net/route",
		"Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
		"eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
		"eth0\t0001A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n"
		"garbage line\n");

	auto snapshot = std::make_unique<QN_NetSnapshot>();
	QN_NetworkReport::ReadSystem(root.Path().c_str(), *snapshot);
	ASSERT_TRUE(snapshot->myAdaptersReadFlag);
	// A fatal check, because the code below goes on to use both entries.
	ASSERT_EQ(snapshot->myAdapterCount, 2u) << "the loopback interface is no adapter";
	const QN_NetAdapter& first = snapshot->myAdapters[0];
	EXPECT_STREQ(first.myName, "eth0");
	EXPECT_STREQ(first.myDescription, "eth0 (e1000e)");
	EXPECT_EQ(first.myIndex, 2u);
	EXPECT_EQ(first.myStatus, QN_NetAdapter::STATUS_UP);
	EXPECT_EQ(first.myMedium, QN_NetAdapter::MEDIUM_UNSPECIFIED);
	ASSERT_EQ(first.myHardwareAddressLength, 6u);
	EXPECT_EQ(first.myHardwareAddress[3], 0x9A);
	EXPECT_TRUE(first.myDhcpFlag);
	EXPECT_STREQ(first.myDhcpServer, "192.168.1.1");
	ASSERT_EQ(first.myGatewayCount, 1u);
	EXPECT_STREQ(first.myGateways[0], "192.168.1.1");
	const QN_NetAdapter& second = snapshot->myAdapters[1];
	EXPECT_STREQ(second.myName, "wlan0");
	EXPECT_EQ(second.myStatus, QN_NetAdapter::STATUS_DORMANT);
	EXPECT_EQ(second.myMedium, QN_NetAdapter::MEDIUM_WIRELESS_LAN);
	EXPECT_FALSE(second.myDhcpFlag);

	ASSERT_EQ(snapshot->myDnsServerCount, 2u) << "IPv6 servers are not listed";
	EXPECT_STREQ(snapshot->myDnsServers[1], "8.8.4.4");

	const Formatted formatted = FormatReport(*snapshot);
	// The columns begin with destination, mask, gateway, interface index and metric. The 2 is the
	// index of eth0, which the route file gives only by name. A route with a gateway shows as
	// remote, one without as local.
	EXPECT_TRUE(Has(formatted.myReport,
		"        0.0.0.0           0.0.0.0       192.168.1.1          2       100        PROTO_IP_OTHER  REMOTE_ROUTE         0s\n"
		"    192.168.1.0     255.255.255.0           0.0.0.0          2       100        PROTO_IP_OTHER   LOCAL_ROUTE         0s\n"))
		<< formatted.myReport;

	// Nothing readable: the sections say so and the report goes on.
	TestTempFolder empty;
	// The snapshot still holds the first read, so the failed read of the routes has to replace
	// that result and not leave the old table standing.
	QN_NetworkReport::ReadSystem(empty.Path().c_str(), *snapshot);
	const Formatted bare = FormatReport(*snapshot);
	EXPECT_TRUE(Has(bare.myReport, "\nRouting table:\n\tGetIpForwardTable failed.\n"));
	EXPECT_TRUE(Has(bare.myReport, " ! No correctly setup network card was found.\n"));
}

// What this machine has is unknown, so only the headings and one relation between the counts can
// be checked.
TEST(QN_NetworkReportTest, ReportOfThisMachineHasEverySection)
{
	const std::string report = QN_NetworkReport::Build();
	EXPECT_EQ(report.find("\n\n--------------------- Network information ----------------------\nOperating system:    "), 0u);
	EXPECT_TRUE(Has(report, "\nRouting table:\n"));
	EXPECT_TRUE(Has(report, "Network summary:\n"));
	// The sum may be smaller than the count, since an adapter can be in a state that is neither up
	// nor down.
	EXPECT_EQ(QN_NetworkReport::GetFacts().myAdaptersUp + QN_NetworkReport::GetFacts().myAdaptersDown <=
				  QN_NetworkReport::GetFacts().myAdapterCount,
		true);
}

/*
 * Checks the capability override parser against a table of short texts, and the reading of DRM ids
 * against a folder tree made for the test. Each table row carries the input and the adapter's ids
 * together with the result and capabilities expected, and one loop runs them all with fresh
 * capabilities, so rows do not depend on each other. The DRM test builds its cards under the
 * temporary folder, reads them, removes one card and reads again.
 */
#include "QR_RenderCaps.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
	struct CapsCase
	{
		const char* myName;
		const char* myText;
		u32 myVendor;
		u32 myDevice;
		u64 myDriver;
		// Zero also stands for a text in which no block applied, so the capabilities below are
		// what tell the two apart.
		s32 myResult;
		// The capabilities after the call, from all zero/false.
		s32 myVertexShader;
		bool myDestAlphaFlag;
		bool mySpecularDisabledFlag;
	};

	// Several rows turn on how numbers are read. Device 0x0193 lies within 0x0191-0x0194 and
	// 0x0195 does not; 010 is octal and matches device 8; 4318 is 0x10de in decimal. Driver values
	// are hexadecimal even without a prefix, and one of 19 digits keeps its low 16, so
	// 0x1230006000e000b0001 matches 0x0006000e000b0001.
	const CapsCase ourCapsCases[] = {
		{"range holds device", "Vendor: 0x10DE\nDevice: 0x0180, 0x0191-0x0194\nMaxVertexShaderVersion: 0x200\n",
			0x10de, 0x0193, 0, 0, 0x200, false, false},
		{"range excludes device", "Vendor: 0x10DE\nDevice: 0x0191-0x0194\nMaxVertexShaderVersion: 0x200\n", 0x10de,
			0x0195, 0, 0, 0, false, false},
		{"other vendor untouched", "Vendor:0x1002\nDisableSpecular\n", 0x10de, 1, 0, 0, 0, false, false},
		{"blank line hides later block", "Vendor:0x1002\nDisableSpecular\n\nVendor:0x10de\nDisableSpecular\n", 0x10de,
			1, 0, 0, 0, false, false},
		{"comment-only line ends file", "// caps\nVendor:0x10de\nDisableSpecular\n", 0x10de, 1, 0, 0, 0, false, false},
		{"semicolon separator", "Vendor: 0x10de\nDevice: 0x0191;0x0192\n", 0x10de, 0x0192, 0, 28, 0, false, false},
		{"bad separator in driver list", "Vendor: 0x10de\nDriver: 1/2\n", 0x10de, 1, 0, 28, 0, false, false},
		{"zero vendor", "Vendor: 0\n", 0x10de, 1, 0, 27, 0, false, false},
		{"halt applies", "Vendor: 0x8086\nDevice: 0x2a42\nHALT\n", 0x8086, 0x2a42, 0, 30, 0, false, false},
		{"halt after unmatched device ignored", "Vendor: 0x8086\nDevice: 0x2a43\nHALT\n", 0x8086, 0x2a42, 0, 0, 0,
			false, false},
		{"vendor -1 never applied", "Vendor: -1\nHALT\n", 0xffffffffu, 1, 0, 0, 0, false, false},
		{"dest alpha on any case", "Vendor: 4318\nSupportDestAlpha: oN\n", 4318, 1, 0, 0, 0, true, false},
		{"dest alpha sentence is false", "Vendor: 4318\nSupportDestAlpha:yes please\n", 4318, 1, 0, 0, 0, false,
			false},
		{"keys ignore case and blanks", "VENDOR : 0x10de\ndisable specular // why\n", 0x10de, 1, 0, 0, 0, false, true},
		{"driver without 0x is hex", "Vendor:0x10de\nDriver: 10, 0006000e000b0001-0006000e000b00ff\nHALT\n", 0x10de,
			1, 0x0006000e000b0010ull, 30, 0, false, false},
		{"driver outside list", "Vendor:0x10de\nDriver: 0x0006000e000b0001\nHALT\n", 0x10de, 1, 0x0006000e000b0002ull,
			0, 0, false, false},
		{"driver long value keeps low digits", "Vendor:0x10de\nDriver: 0x1230006000e000b0001\nHALT\n", 0x10de, 1,
			0x0006000e000b0001ull, 30, 0, false, false},
		{"states carry until next list", "Vendor:0x10de\nDevice:5\nDisableSpecular\nDevice:6\nSupportDestAlpha:1\n",
			0x10de, 6, 0, 0, 0, true, false},
		{"octal device", "Vendor:0x10de\nDevice:010\nDisableSpecular\n", 0x10de, 8, 0, 0, 0, false, true},
		{"second block of same vendor unread", "Vendor:0x10de\nDevice:1\nVendor:0x10de\nHALT\n", 0x10de, 2, 0, 0, 0,
			false, false},
	};

	TEST(QR_RenderCaps, OverrideFileCases)
	{
		for (const CapsCase& c : ourCapsCases)
		{
			// Names the row in a failure message, as all rows share the same check lines.
			SCOPED_TRACE(c.myName);
			QR_DeviceCaps caps;
			EXPECT_EQ(c.myResult, QR_ParseCapsOverrides(c.myText, std::strlen(c.myText), c.myVendor, caps, c.myDevice,
				c.myDriver));
			EXPECT_EQ(c.myVertexShader, caps.myMaxVertexShaderVersion);
			EXPECT_EQ(c.myDestAlphaFlag, caps.myDestAlphaFlag);
			EXPECT_EQ(c.mySpecularDisabledFlag, caps.mySpecularDisabledFlag);
		}
	}

	TEST(QR_RenderCaps, DrmIdsComeFromFirstCardWithBoth)
	{
		namespace fs = std::filesystem;
		// The process id keeps test runs going on at the same time out of each other's folders.
		const fs::path root = fs::temp_directory_path() / ("qr_drm_" + std::to_string(::getpid()));
		// Clears what an aborted run with the same process id may have left, such as a card that
		// would change the answer.
		fs::remove_all(root);
		fs::create_directories(root / "card0" / "device");
		fs::create_directories(root / "card1" / "device");
		fs::create_directories(root / "renderD128"); // no device entries, as under llvmpipe
		// The stream is a temporary, closed at the end of the statement, so the text is on file
		// before the ids are read.
		std::ofstream(root / "card0" / "device" / "vendor") << "0x8086\n"; // no "device" file
		std::ofstream(root / "card1" / "device" / "vendor") << "0x10de\n";
		std::ofstream(root / "card1" / "device" / "device") << "0x0193\n";
		u32 vendor = 0;
		u32 device = 0;
		EXPECT_TRUE(QR_ReadDrmDeviceIds(root.c_str(), vendor, device));
		// Getting 0x10de and not 0x8086 shows that card0, which has a vendor but no device, was
		// passed over whole.
		EXPECT_EQ(0x10deu, vendor);
		EXPECT_EQ(0x0193u, device);
		fs::remove_all(root / "card1");
		// Only card0 with its lone vendor and the empty render node remain, so no pair of ids can
		// be found.
		EXPECT_FALSE(QR_ReadDrmDeviceIds(root.c_str(), vendor, device));
		fs::remove_all(root);
	}
}

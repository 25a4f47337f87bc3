/*
 * Checks how a password becomes profile text and back, which lines the account settings write, and
 * what they take from lines they are fed. The cipher tests go through Encode and Decode; the
 * others write a real file with Written and feed text back with Read, often into a second object,
 * so that nothing survives except through the profile or the secret store. The store and the key
 * text are static state shared by all settings objects, so a test that changes them depends on the
 * fixture's TearDown to reset them.
 */
#include "PLCO_AccountSettings.h"
#include "PLCO_SettingsFile.h"
#include "PLCO_UserFolderFixture.h"
#include "PythonReference.h"
#include "QC_ISecretStore.h"
#include "QC_StrConvert.h"
#include "QC_System.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
	// A secret store in memory that can be told to refuse.
	class FakeSecretStore : public QC_ISecretStore
	{
	public:
		bool Store(const char* anAccount, const char16_t* aSecret) override
		{
			// A refusal leaves the map as it was, so a test sees failure without a partial change.
			if (myRefuseFlag)
				return false;
			mySecrets[anAccount] = aSecret;
			return true;
		}
		bool Lookup(const char* anAccount, QC_Str<char16_t>& aOut) override
		{
			// Emptied before the search, so a miss or a refusal cannot leave an earlier secret in
			// the caller's string.
			aOut = u"";
			auto found = mySecrets.find(anAccount);
			if (myRefuseFlag || found == mySecrets.end())
				return false;
			aOut = found->second.c_str();
			return true;
		}
		bool Remove(const char* anAccount) override
		{
			if (myRefuseFlag)
				return false;
			// Removing an account that has no entry still succeeds; a refusal is the one way to
			// fail.
			mySecrets.erase(anAccount);
			return true;
		}

		// Public so that tests can inspect the entries directly. The key is the account text the
		// settings pass, which is the e-mail address.
		std::map<std::string, std::u16string> mySecrets;
		bool myRefuseFlag = false;
	};

	std::u16string Text(const QC_Str<char16_t>& aText) { return std::u16string(aText.GetText()); }

	// Gives the encoded text including its two quotes, or an empty string for a password that is
	// empty, null or too long.
	std::u16string Encode(const char16_t* aPassword)
	{
		QC_Str<char16_t> text;
		PLCO_AccountSettings::EncodePassword(aPassword, text);
		return Text(text);
	}

	// Gives an empty string for a text that cannot be decoded, so a failure looks the same as an
	// empty password.
	std::u16string Decode(const std::u16string& aText)
	{
		QC_Str<char16_t> password;
		PLCO_AccountSettings::DecodePassword(aText.c_str(), password);
		return Text(password);
	}

	class PLCO_AccountSettingsTest : public PLCO_UserFolderTest
	{
	protected:
		void TearDown() override
		{
			// The static store pointer may refer to myStore, which dies with the fixture, so it is
			// dropped here. The key text is reset too, or the next test would encipher with a
			// changed key.
			PLCO_AccountSettings::SetSecretStore(nullptr);
			PLCO_AccountSettings::SetKeyText(nullptr);
			PLCO_UserFolderTest::TearDown();
		}

		// The profile lines the settings write.
		std::string Written(PLCO_AccountSettings& aSettings)
		{
			std::string path = Work() + "/profile.txt";
			PLCO_SettingsFile file;
			EXPECT_TRUE(file.OpenForWriting(path.c_str()));
			EXPECT_TRUE(aSettings.Write(file));
			EXPECT_TRUE(file.Close());
			// Opened in binary so that the \r\n line ends reach the comparisons unchanged.
			std::ifstream in(path, std::ios::binary);
			std::ostringstream text;
			text << in.rdbuf();
			return text.str();
		}

		// Feeds "key value" lines as the profile does: the key, then the
		// value after the first space as wide text.
		static void Read(PLCO_AccountSettings& aSettings, const std::string& aLines)
		{
			std::istringstream in(aLines);
			std::string line;
			while (std::getline(in, line))
			{
				// getline removes the \n but leaves the \r, which would otherwise become the last
				// character of the value.
				if (!line.empty() && line.back() == '\r')
					line.pop_back();
				// Splitting at the first space keeps later ones in the value. An encoded password
				// needs that, because six zero bits are written as a space.
				std::size_t space = line.find(' ');
				if (space == std::string::npos)
					continue;
				QC_Str<char16_t> value;
				QC_Utf8ToWide(value, line.c_str() + space + 1);
				aSettings.ReadLine(value, line.substr(0, space).c_str());
			}
		}

		FakeSecretStore myStore;
	};
}

TEST(PLCO_AccountSettings, SixBitEncodingIsUuencodeWithoutFraming)
{
	// Three bytes become four characters, each six bits plus 32. "Cat" is 43 61 74 in hex, which
	// splits into 16, 54, 5 and 52 and gives 48, 86, 37 and 84: "0V%T". A short last group is
	// filled with zero bytes, so "C" gives 16, 48, 0, 0 and ends in two spaces.
	const struct
	{
		std::string myBytes;
		std::string myText;
	} cases[] = {
		{"Cat", "0V%T"},
		{"C", "0P  "},
		{std::string("\x00\x00\x00", 3), "    "},
		{std::string("\xFF\xFF\xFF", 3), "____"},
		{"Cats", "0V%T<P  "},
	};
	for (const auto& c : cases)
	{
		QC_Str<char> text;
		PLCO_AccountSettings::Encode6Bit(reinterpret_cast<const u8*>(c.myBytes.data()), u32(c.myBytes.size()), text);
		EXPECT_EQ(std::string(text.GetText()), c.myText) << c.myBytes;
		std::u16string wide(c.myText.begin(), c.myText.end());
		// The decoder takes a count of groups, not of characters. "Cats" has two groups and
		// decodes to six bytes, which fit in these eight; the last two are padding, so the
		// comparison stops at the original length.
		u8 decoded[8] = {};
		PLCO_AccountSettings::Decode6Bit(wide.c_str(), u32(wide.size() / 4), decoded, sizeof(decoded));
		EXPECT_EQ(std::string(reinterpret_cast<char*>(decoded), c.myBytes.size()), c.myBytes);
	}
}

TEST_F(PLCO_AccountSettingsTest, PasswordsEncipherAsTheIndependentReferenceDoes)
{
	// Lengths of 1, 3, 7 and 13 characters, then a text with characters that take two and three
	// bytes in UTF-8, so a mistake in the conversion would show as well.
	const char16_t* const passwords[] = {u"a", u"abc", u"hunter2", u"correct horse", u"p\u00e4ssw\u00f6rd \u20ac1234567"};
	for (const char16_t* password : passwords)
	{
		QC_Str<char> utf8;
		QC_WideToUtf8(utf8, password);
		// The reference receives the user name, a fixed text and the computer name besides the
		// password, so the expected text differs between machines and cannot be a constant here.
		PythonResult reference = RunPythonReference("account_cipher_reference.py",
			{QC_GetUserName(), "KestruneLogin", QC_GetComputerName(), utf8.GetText()});
		ASSERT_EQ(reference.myExitCode, 0) << reference.myOutput;
		QC_Str<char16_t> wide;
		QC_Utf8ToWide(wide, reference.myOutput.c_str());
		EXPECT_EQ(Encode(password), Text(wide)) << utf8.GetText();
		// The reference checks enciphering alone; the round trip covers deciphering.
		EXPECT_EQ(Decode(Encode(password)), std::u16string(password)) << utf8.GetText();
	}
}

TEST_F(PLCO_AccountSettingsTest, BlockSizesFollowThePasswordLength)
{
	// One character: L = 4, no XXTEA words, 6 bytes, 8 characters.
	EXPECT_EQ(Encode(u"x").size(), 2u + 8u);
	// Three characters: L = 8, two words, no trailing bytes; 10 bytes.
	EXPECT_EQ(Encode(u"xyz").size(), 2u + 16u);
	EXPECT_EQ(Decode(Encode(u"x")), u"x");
	EXPECT_EQ(Decode(Encode(u"xyz")), u"xyz");
	EXPECT_EQ(Encode(u""), u"");
	EXPECT_EQ(Encode(nullptr), u"");

	// The longest password that still decodes, and one beyond it.
	std::u16string longest(380, u'k');
	// By the sizes above, n characters take 2n + 4 bytes. 380 give 764 bytes, 255 groups and, with
	// the two quotes, 1022 characters. 381 give 766 bytes, 256 groups and 1026, beyond the limit
	// of 1024, so the encoder returns nothing rather than a text that could not be read back.
	EXPECT_EQ(Decode(Encode(longest.c_str())), longest);
	EXPECT_LE(Encode(longest.c_str()).size(), 1024u);
	std::u16string tooLong(381, u'k');
	EXPECT_EQ(Encode(tooLong.c_str()), u"");
}

TEST_F(PLCO_AccountSettingsTest, MalformedOrForeignTextsDecodeToNothing)
{
	// Seven characters give L = 16 and 18 bytes in six groups. Cutting five characters and putting
	// the quote back leaves five groups, 15 bytes, which is too few for that L.
	std::u16string good = Encode(u"hunter2");
	const std::u16string cases[] = {
		u"", u"\"\"", u"abc", u"\"abcd\"x" /* 7 characters */,
		u"\"    \"" /* one group of zero bytes: L = 0 */,
		std::u16string(u"\"") + std::u16string(1024, u'_') + u"\"" /* 1026 */,
		good.substr(0, good.size() - 5) + u"\"", // a group short: L reaches past the text
	};
	for (const std::u16string& text : cases)
		EXPECT_EQ(Decode(text), u"") << std::string(text.begin(), text.end());
	// The same text for another user or computer.
	PLCO_AccountSettings::SetKeyText("SomeoneElse");
	EXPECT_EQ(Decode(good), u"");
}

TEST_F(PLCO_AccountSettingsTest, TheFlagLineDecidesWhetherTheAddressIsWrittenAndRead)
{
	PLCO_AccountSettings settings;
	EXPECT_TRUE(settings.GetSaveSettingsFlag());
	settings.SetEmail(u"pl\u00e4yer@example.com");
	settings.SetPassword(u"hunter2");
	EXPECT_EQ(Written(settings), "KestruneSaveSettings 1\r\nmyEmail pl\xC3\xA4yer@example.com\r\n") << "no password in the profile";

	settings.SetSaveSettingsFlag(false);
	EXPECT_EQ(Written(settings), "KestruneSaveSettings 0\r\n");

	PLCO_AccountSettings read;
	// A properly encoded password, so that its absence below is due to the flag line and not to a
	// failed decode.
	std::u16string encoded = Encode(u"pw");
	Read(read, "KestruneSaveSettings 0\r\nmyEmail a@b.c\r\nmyPassword " + std::string(encoded.begin(), encoded.end()) + "\r\n");
	EXPECT_FALSE(read.GetSaveSettingsFlag());
	EXPECT_EQ(std::u16string(read.GetEmail()), u"");
	EXPECT_EQ(std::u16string(read.GetPassword()), u"");

	// An empty address writes no myEmail line at all.
	PLCO_AccountSettings empty;
	EXPECT_EQ(Written(empty), "KestruneSaveSettings 1\r\n");
}

TEST_F(PLCO_AccountSettingsTest, AnOlderProfilesPasswordLineIsStillRead)
{
	// No store is installed here, so the password can come from nowhere but its line. The unknown
	// key behind it must leave both texts alone.
	std::u16string encoded = Encode(u"hunter2");
	PLCO_AccountSettings settings;
	Read(settings, "KestruneSaveSettings 1\r\nmyEmail a@b.c\r\nmyPassword " + std::string(encoded.begin(), encoded.end()) + "\r\nmyOther 3\r\n");
	EXPECT_EQ(std::u16string(settings.GetEmail()), u"a@b.c");
	EXPECT_EQ(std::u16string(settings.GetPassword()), u"hunter2");

	// Without a flag line the lines are read: the flag starts set.
	PLCO_AccountSettings noFlag;
	Read(noFlag, "myEmail x@y.z\r\n");
	EXPECT_EQ(std::u16string(noFlag.GetEmail()), u"x@y.z");
}

TEST_F(PLCO_AccountSettingsTest, WithoutASecretStoreOnlyTheAddressIsRemembered)
{
	PLCO_AccountSettings settings;
	settings.SetEmail(u"a@b.c");
	settings.SetPassword(u"hunter2");
	// Both the plain password and its key are searched for, so an encoded password line would be
	// noticed too.
	std::string profile = Written(settings);
	EXPECT_EQ(profile.find("hunter2"), std::string::npos);
	EXPECT_EQ(profile.find("myPassword"), std::string::npos);

	PLCO_AccountSettings next;
	Read(next, profile);
	EXPECT_EQ(std::u16string(next.GetEmail()), u"a@b.c");
	EXPECT_EQ(std::u16string(next.GetPassword()), u"");
}

TEST_F(PLCO_AccountSettingsTest, TheSecretStoreKeepsThePasswordUnderTheAddress)
{
	PLCO_AccountSettings::SetSecretStore(&myStore);
	PLCO_AccountSettings settings;
	settings.SetEmail(u"a@b.c");
	settings.SetPassword(u"hunter2");
	std::string profile = Written(settings);
	EXPECT_EQ(profile, "KestruneSaveSettings 1\r\nmyEmail a@b.c\r\n");
	// Must stop the test on failure: operator[] on the next line would insert an empty entry for a
	// missing address.
	ASSERT_EQ(myStore.mySecrets.count("a@b.c"), 1u);
	EXPECT_EQ(myStore.mySecrets["a@b.c"], u"hunter2");

	PLCO_AccountSettings next;
	Read(next, profile);
	// The profile text holds no password, so this one was looked up in the store under the address
	// just read.
	EXPECT_EQ(std::u16string(next.GetPassword()), u"hunter2");

	// An older profile's line does not replace the stored password with
	// nothing, and moves into the store with the next write.
	PLCO_AccountSettings::SetKeyText("AnotherMachine");
	// Enciphered under another key, which is then reset, so the line decodes to nothing when it is
	// read.
	std::u16string foreign = Encode(u"old");
	PLCO_AccountSettings::SetKeyText(nullptr);
	PLCO_AccountSettings migrated;
	// The address line comes before the password line, so the stored password can already be in
	// place when the undecodable line arrives.
	Read(migrated, profile + "myPassword " + std::string(foreign.begin(), foreign.end()) + "\r\n");
	EXPECT_EQ(std::u16string(migrated.GetPassword()), u"hunter2");

	// Clearing the flag or the password forgets the stored one.
	next.SetSaveSettingsFlag(false);
	EXPECT_EQ(Written(next), "KestruneSaveSettings 0\r\n");
	EXPECT_EQ(myStore.mySecrets.count("a@b.c"), 0u);
}

TEST_F(PLCO_AccountSettingsTest, ARefusingStoreLeavesThePasswordUnremembered)
{
	PLCO_AccountSettings::SetSecretStore(&myStore);
	myStore.myRefuseFlag = true;
	PLCO_AccountSettings settings;
	settings.SetEmail(u"a@b.c");
	settings.SetPassword(u"hunter2");
	// A refusal does not fail the write, which Written checks, and the password does not fall back
	// into the profile.
	EXPECT_EQ(Written(settings), "KestruneSaveSettings 1\r\nmyEmail a@b.c\r\n");
	PLCO_AccountSettings next;
	Read(next, "KestruneSaveSettings 1\r\nmyEmail a@b.c\r\n");
	EXPECT_EQ(std::u16string(next.GetEmail()), u"a@b.c");
	EXPECT_EQ(std::u16string(next.GetPassword()), u"");
}

TEST_F(PLCO_AccountSettingsTest, ClearEmptiesBothTextsAndSetsTheFlag)
{
	PLCO_AccountSettings settings;
	settings.SetEmail(u"a@b.c");
	settings.SetPassword(u"hunter2");
	// The flag starts set, so it is cleared first; otherwise the last check would pass even if
	// Clear left it alone.
	settings.SetSaveSettingsFlag(false);
	settings.Clear();
	EXPECT_EQ(std::u16string(settings.GetEmail()), u"");
	EXPECT_EQ(std::u16string(settings.GetPassword()), u"");
	EXPECT_TRUE(settings.GetSaveSettingsFlag());
}

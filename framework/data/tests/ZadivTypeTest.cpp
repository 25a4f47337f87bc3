/*
 * Checks the Zadiv value types: how values are stored and refused, how classes keep and find their
 * members, and how references and top-level names are resolved. Simple cases build their objects
 * by hand, naming type and instance before adding them to a class; cases that need declared types
 * or paths compile a small source into a name space. Clones and refused instances stay with the
 * test, which deletes them, while accepted ones are left to their new holder.
 */
#include "ZadivClass.h"
#include "ZadivCompiler.h"
#include "ZadivEnum.h"
#include "ZadivFree.h"
#include "ZadivNameSpace.h"
#include "ZadivRef.h"
#include "ZadivScriptClass.h"
#include "ZadivTestSupport.h"
#include "GermanLocale.h"

#include <gtest/gtest.h>

TEST(ZadivType, StoresEmptyValuesAsTheEmptyMarkerAndFileNamesWithForwardSlashes)
{
	ZadivFree text;
	text.SetTypeName("TEXT");
	ASSERT_TRUE(text.SetValue(""));
	EXPECT_STREQ(text.GetValue(), "<empty>");
	// The flag makes this a file value, which turns backslashes into forward slashes and refuses
	// an absolute path. After a refusal the old value stands.
	ZadivFree file(true);
	file.SetTypeName("FILE");
	ASSERT_TRUE(file.SetValue("maps\\bridge\\map.raw"));
	EXPECT_STREQ(file.GetValue(), "maps/bridge/map.raw");
	EXPECT_FALSE(file.SetValue("/etc/passwd"));
	EXPECT_STREQ(file.GetValue(), "maps/bridge/map.raw");
}

TEST(ZadivType, StartsAnEnumerationCloneOnTheFirstEnumeratorAndRefusesOthers)
{
	ZadivTestLog log;
	ZadivEnum side;
	side.SetTypeName("Side");
	ASSERT_TRUE(side.AddEnumerator("A"));
	ASSERT_TRUE(side.AddEnumerator("B"));
	ASSERT_TRUE(side.AddEnumerator("C"));
	// A repeated enumerator is refused and takes up no index, so "C" stays at 2 below.
	EXPECT_FALSE(side.AddEnumerator("B"));
	ZadivType* clone = side.Clone();
	// No value was set on the enumeration or its clone, so the clone begins at index 0.
	EXPECT_STREQ(clone->GetValue(), "A");
	EXPECT_EQ(clone->GetValueIndex(), 0);
	EXPECT_FALSE(clone->SetValue("D"));
	EXPECT_TRUE(log.Contains("ZadivEnum::Assign(): Invalid value 'D'"));
	ASSERT_TRUE(clone->SetValue("C"));
	EXPECT_EQ(clone->GetValueIndex(), 2);
	delete clone;
}

TEST(ZadivType, FindsEveryMemberOfALargeClassByIndexAfterChanges)
{
	ZadivClass box;
	box.SetTypeName("Box");
	for (int i = 0; i < 17; ++i)
	{
		ZadivFree* member = new ZadivFree();
		member->SetTypeName("NUMBER");
		member->SetInstanceName(("m" + std::to_string(i)).c_str());
		ASSERT_TRUE(box.AddMember(member));
	}
	// Walks the member list and expects the same object from the index at every position. One past
	// the end and -1 must both give null.
	auto checkIndex = [&box]()
	{
		s32 index = 0;
		for (auto* node = box.GetMembers().GetHead(); node; node = node->myNext, ++index)
			EXPECT_EQ(box.GetMemberAtIndex(index), node->myItem) << index;
		EXPECT_EQ(box.GetMemberAtIndex(index), nullptr);
		EXPECT_EQ(box.GetMemberAtIndex(-1), nullptr);
	};
	// Called before the change as well, so a lookup prepared by this first pass would be out of
	// date when the members change.
	checkIndex();
	// Deleting one member and adding another keeps the count: the index must
	// still follow the list, never the deleted member.
	ASSERT_TRUE(box.DeleteMember("m5"));
	ZadivFree* late = new ZadivFree();
	late->SetTypeName("NUMBER");
	late->SetInstanceName("late");
	ASSERT_TRUE(box.AddMember(late));
	checkIndex();
	// 17 members less one plus one leaves 17, with the new one last at index 16.
	EXPECT_EQ(box.GetMemberAtIndex(16), late);
}

TEST(ZadivType, ComparesClassesMemberByMemberIncludingTheirCount)
{
	ZadivScriptClass first;
	first.SetTypeName("Orders");
	first.AddAllowedType("NUMBER");
	ZadivType* second = first.Clone();
	EXPECT_TRUE(first.Equals(second));
	ZadivFree* member = new ZadivFree();
	member->SetTypeName("NUMBER");
	member->SetInstanceName("n");
	ASSERT_TRUE(member->SetValue("1"));
	ASSERT_TRUE(first.AddMember(member));
	EXPECT_FALSE(first.Equals(second));
	// Compared in both directions because second has no members: a comparison that walked just its
	// own list would find no difference.
	EXPECT_FALSE(second->Equals(&first));
	ASSERT_TRUE(second->CopyFrom(&first));
	EXPECT_TRUE(first.Equals(second));
	// Changes the copy alone. If CopyFrom() shared the member, both would now hold "2" and still
	// be equal.
	ASSERT_TRUE(second->GetMember("n")->SetValue("2"));
	EXPECT_FALSE(first.Equals(second));
	delete second;
}

TEST(ZadivType, PointsAReferenceAtAnInstanceByItsPathAndChecksItsType)
{
	ZadivTestFolder folder;
	ZadivTestFolder::Write("types.zadiv",
		"CLASS Crew\n{\n\tNUMBER mySize 2\n}\n"
		"CLASS Unit\n{\n\tCrew myCrew\n\tCrew* myBest\n\tUnit* myLeader\n}\n");
	ZadivTestFolder::Write("data.zadiv", "INCLUDE types.zadiv\nUnit a\n{\n}\nUnit b\n{\n}\n");
	ZadivNameSpace space;
	ASSERT_TRUE(ZadivCompiler::Compile(space, "data.zadiv", nullptr));
	ZadivType* a = space.FindInstance("a", true);
	ZadivType* b = space.FindInstance("b", true);
	ZadivType* best = b->GetMember("myBest");
	// Copying an instance into a reference makes the reference point at it; its value becomes the
	// path "a.myCrew", not the contents of the crew.
	ASSERT_TRUE(best->CopyFrom(a->GetMember("myCrew")));
	EXPECT_STREQ(best->GetValue(), "a.myCrew");
	EXPECT_EQ(static_cast<ZadivRef*>(best)->GetTarget(), a->GetMember("myCrew"));
	// A unit is no crew.
	EXPECT_FALSE(best->CopyFrom(a));
	ASSERT_TRUE(b->GetMember("myLeader")->CopyFrom(a));
	EXPECT_STREQ(b->GetMember("myLeader")->GetValue(), "a");
	// Copying from another reference takes over its target. a.myLeader therefore ends up at "a"
	// itself, not at "b.myLeader".
	ASSERT_TRUE(a->GetMember("myLeader")->CopyFrom(b->GetMember("myLeader")));
	EXPECT_STREQ(a->GetMember("myLeader")->GetValue(), "a");
	ASSERT_TRUE(best->CopyFrom(nullptr));
	EXPECT_STREQ(best->GetValue(), "NULL");
	QC_Str<char> path;
	EXPECT_TRUE(b->GetPathTo("", b->GetMember("myCrew.mySize"), path));
	EXPECT_STREQ(path, "b.myCrew.mySize");
	// mySize is no direct member of a; the search by name goes down into myCrew.
	EXPECT_EQ(a->FindByName("mySize"), a->GetMember("myCrew.mySize"));
}

TEST(ZadivType, ReadsAMissingMemberValueAsAnInvalidDereference)
{
	ZadivTestLog log;
	ZadivClass box;
	box.SetTypeName("Box");
	// A missing member gives this marker text rather than null, and the failure is logged.
	EXPECT_STREQ(box.GetMemberValue("myNothing"), "<INVALID DEREFERENCE>");
	EXPECT_TRUE(log.Contains("ZadivType::GetMemberValue(): Failed to find member for name 'myNothing'"));
	ZadivFree* size = new ZadivFree();
	size->SetTypeName("DECIMAL");
	size->SetInstanceName("mySize");
	ASSERT_TRUE(size->SetValueFloat(2.5f));
	ASSERT_TRUE(box.AddMember(size));
	EXPECT_FLOAT_EQ(box.GetMemberValueFloat("mySize"), 2.5f);
	ASSERT_TRUE(size->SetValueInt(-7));
	EXPECT_EQ(box.GetMemberValueInt("mySize"), -7);
}

TEST(ZadivType, ReadsDecimalsWithAPointUnderAnyLocaleAndWritesThemToReadBackTheSame)
{
	// German writes decimals with a comma. Parsing that follows the locale would stop at the point
	// and read "12.5" as 12.
	GermanLocale german;
	if (!german.IsActive())
		GTEST_SKIP() << "no German locale could be made";
	ZadivClass box;
	box.SetTypeName("Box");
	ZadivFree* size = new ZadivFree();
	size->SetTypeName("DECIMAL");
	size->SetInstanceName("mySize");
	ASSERT_TRUE(box.AddMember(size));
	ASSERT_TRUE(size->SetValue("12.5"));
	EXPECT_EQ(size->GetValueFloat(), 12.5f);
	EXPECT_EQ(box.GetMemberValueFloat("mySize"), 12.5f);

	// The comparison is exact, so enough digits must be written: nine significant ones always
	// restore a 32-bit float. The values include a very small one and one close to the largest
	// float.
	const f32 values[] = {0.1f, -3.75f, 1.0e-7f, 123456.789f, 3.0e38f};
	for (f32 value : values)
	{
		ASSERT_TRUE(size->SetValueFloat(value));
		EXPECT_EQ(size->GetValueFloat(), value) << size->GetValue();
	}
}

TEST(ZadivType, FindsARenamedTopLevelInstanceByItsNewNameOnly)
{
	ZadivTestFolder folder;
	ZadivTestFolder::Write("data.zadiv", "NUMBER a 1\nNUMBER b 2\n");
	ZadivNameSpace space;
	ASSERT_TRUE(ZadivCompiler::Compile(space, "data.zadiv", nullptr));
	ZadivType* a = space.FindInstance("a", false);
	// The rename goes to the instance and not through the name space, whose lookup must follow all
	// the same.
	a->SetInstanceName("c");
	EXPECT_EQ(space.FindInstance("a", false), nullptr);
	EXPECT_EQ(space.FindInstance("c", false), a);
	ZadivFree* other = new ZadivFree();
	other->SetTypeName("NUMBER");
	other->SetInstanceName("a");
	// The name "a" is free again after the rename and can be given to another instance, while "c"
	// is now taken.
	ASSERT_TRUE(space.AddInstance(other));
	EXPECT_EQ(space.FindInstance("a", false), other);
	ZadivFree* twin = new ZadivFree();
	twin->SetTypeName("NUMBER");
	twin->SetInstanceName("c");
	EXPECT_FALSE(space.AddInstance(twin));
	delete twin;
}

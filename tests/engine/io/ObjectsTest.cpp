// Tests of the string, array and dictionary objects: conversions, key order and ownership.
#include "engine/core/Objects.h"

#include <gtest/gtest.h>

using engine::ArrayObject;
using engine::AutoreleasePool;
using engine::Dictionary;
using engine::Ref;
using engine::StringObject;

// Number reading takes the longest numeric start of the text and ignores the rest, and gives 0
// when there is none. Truth is judged separately, so a word such as "YES" is true although its
// number is 0.
TEST(StringObject, ReadsNumbersAndTruthFromText) {
  struct Case {
    const char* text;
    int intValue;
    double doubleValue;
    bool boolValue;
  };
  // In "1e3" the integer reading stops at the e and gives 1, while the floating one understands
  // the exponent and gives 1000. "99999999999" does not fit an int and is held at 2147483647
  // instead of wrapping. "0.0" is false because its value is zero, though the text is not just
  // "0".
  const Case cases[] = {
      {"42", 42, 42, true},
      {"  -7", -7, -7, true},
      {"3.75", 3, 3.75, true},
      {"12abc", 12, 12, true},
      {"abc", 0, 0, false},
      {"", 0, 0, false},
      {"true", 0, 0, true},
      {"YES", 0, 0, true},
      {"false", 0, 0, false},
      {"0", 0, 0, false},
      {"0.0", 0, 0, false},
      {"1e3", 1, 1000, true},
      {"99999999999", 2147483647, 99999999999.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    StringObject* text = StringObject::create(c.text);
    EXPECT_EQ(text->intValue(), c.intValue);
    EXPECT_DOUBLE_EQ(text->doubleValue(), c.doubleValue);
    EXPECT_FLOAT_EQ(text->floatValue(), static_cast<float>(c.doubleValue));
    EXPECT_EQ(text->boolValue(), c.boolValue);
  }
  // The objects from create() are held by the pool until it is drained, so draining comes after
  // the last use of the raw pointers.
  AutoreleasePool::getInstance().drain();
}

TEST(Dictionary, KeepsKeysInFirstSetOrderAndReplacesValues) {
  Dictionary* dictionary = Dictionary::create();
  dictionary->setString("3", "str03");
  dictionary->setString("1", "str01");
  dictionary->setString("2", "str02");
  // Setting a key that is already present changes its value but not its place, so str01 stays
  // second. Removing str02 then leaves str03, str01.
  dictionary->setString("one", "str01");
  dictionary->removeObjectForKey("str02");
  dictionary->removeObjectForKey("absent");
  EXPECT_EQ(dictionary->keys(), (std::vector<std::string>{"str03", "str01"}));
  EXPECT_EQ(dictionary->count(), 2u);
  EXPECT_EQ(dictionary->valueForKey("str01"), "one");
  // Storing null under a key acts as removal: the key disappears from keys() as well, and no null
  // entry stays behind.
  dictionary->setObject(nullptr, "str03");
  EXPECT_FALSE(dictionary->hasKey("str03"));
  EXPECT_EQ(dictionary->keys(), (std::vector<std::string>{"str01"}));
  AutoreleasePool::getInstance().drain();
}

TEST(Dictionary, TypedAccessorsGiveNullOrTheDefaultForOtherKinds) {
  Dictionary* dictionary = Dictionary::create();
  dictionary->setString("12", "number");
  dictionary->setObject(Dictionary::create(), "child");
  dictionary->setObject(ArrayObject::create(), "list");

  EXPECT_EQ(dictionary->intForKey("number"), 12);
  EXPECT_FLOAT_EQ(dictionary->floatForKey("number"), 12.0f);
  EXPECT_TRUE(dictionary->boolForKey("number"));
  EXPECT_NE(dictionary->dictionaryForKey("child"), nullptr);
  EXPECT_NE(dictionary->arrayForKey("list"), nullptr);

  // A value of another kind is treated like a missing one: the object accessors give null,
  // valueForKey gives empty text and the number accessors give the caller's default.
  EXPECT_EQ(dictionary->dictionaryForKey("number"), nullptr);
  EXPECT_EQ(dictionary->arrayForKey("child"), nullptr);
  EXPECT_EQ(dictionary->stringForKey("list"), nullptr);
  EXPECT_EQ(dictionary->valueForKey("child"), "");
  EXPECT_EQ(dictionary->intForKey("child", -1), -1);
  EXPECT_EQ(dictionary->intForKey("absent", 5), 5);
  EXPECT_TRUE(dictionary->boolForKey("absent", true));
  EXPECT_EQ(dictionary->objectForKey("absent"), nullptr);
  AutoreleasePool::getInstance().drain();
}

TEST(ArrayObject, IndexesSafelyAndIgnoresNull) {
  ArrayObject* array = ArrayObject::create();
  StringObject* first = StringObject::create("a");
  array->addObject(first);
  // The null is dropped without taking a slot, so the dictionary added next lands at index 1 and
  // the count is 2.
  array->addObject(nullptr);
  array->addObject(Dictionary::create());
  EXPECT_EQ(array->count(), 2u);
  EXPECT_EQ(array->objectAtIndex(0), first);
  EXPECT_EQ(array->stringAtIndex(0)->getString(), "a");
  EXPECT_EQ(array->stringAtIndex(1), nullptr);
  EXPECT_EQ(array->objectAtIndex(2), nullptr);
  // The cast gives the largest std::size_t. A bounds check written as index + 1 <= count would
  // wrap to 0 and let it through, so the comparison must be made on the index itself.
  EXPECT_EQ(array->objectAtIndex(static_cast<std::size_t>(-1)), nullptr);
  EXPECT_TRUE(array->containsObject(first));
  array->removeObjectAtIndex(0);
  array->removeObjectAtIndex(9);
  // Comparing with first is still valid after its removal, because the pool keeps its own
  // reference until the drain below.
  EXPECT_FALSE(array->containsObject(first));
  EXPECT_EQ(array->count(), 1u);
  AutoreleasePool::getInstance().drain();
}

TEST(Dictionary, OwnsItsElementsAndFreesThemWithItself) {
  // Objects still waiting in the pool from earlier work would be counted in before and then vanish
  // at the next drain, upsetting each comparison below. Emptying the pool first gives a steady
  // base.
  AutoreleasePool::getInstance().drain();
  std::size_t before = Ref::liveObjectCount();
  {
    engine::RefPtr<Dictionary> dictionary = Dictionary::create();
    ArrayObject* array = ArrayObject::create();
    array->addObject(StringObject::create("x"));
    dictionary->setObject(array, "list");
    StringObject* replaced = StringObject::create("old");
    dictionary->setObject(replaced, "value");
    EXPECT_EQ(replaced->getReferenceCount(), 2u);  // the pool's and the dictionary's
    AutoreleasePool::getInstance().drain();
    // The pool's references are gone, so what lives on is held through the RefPtr: the dictionary,
    // the array, "x" and "old", four objects.
    EXPECT_EQ(Ref::liveObjectCount(), before + 4);
    // Setting the same object again keeps it alive.
    dictionary->setObject(replaced, "value");
    EXPECT_EQ(dictionary->valueForKey("value"), "old");
    dictionary->setString("new", "value");
    AutoreleasePool::getInstance().drain();
    // "new" has taken the place of "old", which was freed on replacement, so the total is still
    // four.
    EXPECT_EQ(Ref::liveObjectCount(), before + 4);
    EXPECT_EQ(dictionary->arrayForKey("list")->stringAtIndex(0)->getString(), "x");
  }
  // Leaving the block drops the RefPtr's reference, the last one on the dictionary, and that
  // releases the array and the strings in turn. No drain is needed here because the pool was
  // already empty.
  EXPECT_EQ(Ref::liveObjectCount(), before);
}

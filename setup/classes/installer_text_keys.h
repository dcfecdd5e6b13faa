/*
 * Gives the installer's text keys as one compile-time table, which code can walk to cover the keys
 * without loading a language. It holds the keys alone; the wording is looked up by key in the
 * loaded language.
 */
#pragma once
// The keys of every installer text (the English wording is resources/setup/en.txt).
#include <array>

namespace XInstall {

// The size is written out, so change it together with the list: too many keys do not compile, but
// too few leave null pointers at the end.
inline constexpr std::array<const char*, 71> kInstallerTextKeys = {
    "ycefbinlmvev", "ycuczlxbovcc", "ymvmjbssgrfb", "ymvzlejnlgqq", "ymkmynpuyylj", "ymqduihsgvww",
    "ymljpntgjhbj", "yckqpmvtpmwq", "ymxueqqcarub", "ymeeajwbmmyn", "ymsansydlynh", "ymfjmpghekjk",
    "ymkwqhinodpo", "ycktcwmsmeqw", "ycthcsxidylz", "ytvrbeeotamm", "ycplrnlljwwi", "ycltexdpklud",
    "ymzzywsmurwq", "yfeilokjrqvh", "ycytsrbctjkw", "yckptltlewni", "ycjgrwspbwgp", "ycmrxtrdrmcs",
    "ytvsrwrzjvus", "ytymvsncnvbj", "ytfmsuyngmbd", "ycmdzwcfwuyn", "ycebazcjhrsa", "ytvgsqbseuch",
    "ytgzmmxzjmzm", "ytreltpbyckj", "ycuacagalzel", "ytneoxtsojyg", "ytymcbjaisru", "ytjhhuhxdchd",
    "ycvmadwdsali", "yteucyzjsijj", "ytcftnpbvyhn", "yclhmmvxjihv", "ycekzdvzufho", "yckpgulcxezq",
    "ycwvomsaslww", "ycgabpsgplkv", "ycroxbeupujq", "ycawedfdujns", "ycfbhpalmwjo", "ychcsfxlrvru",
    "yczqfgdwykrf", "ycavkvsauemk", "ytnciyooleyb", "ytavhoxvzywb", "ywjihojcviyg", "ycnozfwzjfjw",
    "ycgfaoxjouwl", "ymjckpxqzxng", "ymwmtjuskfah", "ymaruhfmnzdg", "ycxisfsdxkna", "ytsimoymxevm",
    "ytvmqhpefexq", "ymeakgdcelpi", "ymzngzincjga", "ycaiozgndeam", "ycvrmbaaxnns", "ycuwlbrdgkyh",
    "ychcftdgapfi", "ycmifoakmijh", "ycurhiyinvua", "ycexrhnrurlj", "ycmdrfptoudk",
};

} // namespace XInstall

#!/usr/bin/env python3
"""The sound-key check on tiny source trees written here: keys written with
their folder name a file under resources/ as they are, the file names that
map objects carry in their properties are keys, and a constant used without
its class resolves to the using file's own header or an included header,
whatever order the folders are walked in."""
import os
import sys
import tempfile
import unittest

# The tool stays free of compiled files in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import list_sound_keys  # noqa: E402


def map_with_objects(groups):
    """A tile map whose object groups are {group: [{property: value}]}."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<map width="2" height="2" tilewidth="64" tileheight="64">']
    oid = 1
    for group, objects in groups.items():
        lines.append(f' <objectgroup name="{group}">')
        for properties in objects:
            lines.append(f'  <object id="{oid}" x="0" y="0" width="64" height="64"><properties>')
            lines += [f'   <property name="{k}" value="{v}"/>' for k, v in properties.items()]
            lines.append('  </properties></object>')
            oid += 1
        lines.append(' </objectgroup>')
    lines.append('</map>')
    return "\n".join(lines) + "\n"


class ListSoundKeysTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        self.top = self.folder.name
        for folder in ("Classes", "resources/tiled", "resources/sounds", "resources/musics"):
            os.makedirs(os.path.join(self.top, folder), exist_ok=True)
        self.write("resources/soundmap.csv", "coin,coin.ogg,0,0\n")
        self.write("resources/sounds/coin.ogg", "")

    def write(self, name, text):
        path = os.path.join(self.top, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def missing(self):
        _, missing, unreadable = list_sound_keys.check(self.top)
        return missing + unreadable

    def keys(self):
        found, _, _ = list_sound_keys.check(self.top)
        return set(found)

    def music(self):
        """{music key: its first source}; the other literals are sounds."""
        found, _, _ = list_sound_keys.check(self.top)
        return {key: where for (key, kind), where in found.items() if kind == "music"}

    def test_a_key_with_its_folder_needs_that_very_file(self):
        # Played straight by the engine: no sound map row, no ".mp3" instead.
        self.write("Classes/app/App.h", 'static constexpr const char* SPLASH_SOUND = "sounds/e1.ogg";\n'
                                        'static constexpr const char* THEME = "musics/theme.ogg";\n')
        self.write("resources/soundmap.csv", "coin,coin.ogg,0,0\nsounds/e1.ogg,coin.ogg,0,0\n")
        self.write("resources/sounds/e1.mp3", "")
        self.write("resources/musics/theme.ogg", "")
        self.assertEqual(self.keys(), {("sounds/e1.ogg", "sound"), ("musics/theme.ogg", "music")})
        missing = self.missing()
        self.assertEqual(len(missing), 1, missing)
        self.assertIn("sounds/e1.ogg", missing[0])
        self.write("resources/sounds/e1.ogg", "")
        self.assertEqual(self.missing(), [])

    def test_map_objects_name_their_files_in_properties(self):
        cases = [
            # (groups, key found, file that answers it)
            ({"music": [{"file": "end.ogg", "once": "true"}]}, ("end.ogg", "music"), "musics/end.mp3"),
            ({"music": [{"file": "calm"}]}, ("calm", "music"), "musics/calm"),
            ({"object": [{"name": "bell", "sound": "bell.ogg"}]}, ("bell.ogg", "sound"), "sounds/bell.ogg"),
            # A row of the sound map answers for a key too.
            ({"music": [{"file": "coin"}]}, ("coin", "music"), "musics/coin.ogg"),
        ]
        for groups, key, answer in cases:
            with self.subTest(key=key):
                for folder in ("sounds", "musics"):
                    for name in os.listdir(os.path.join(self.top, "resources", folder)):
                        if name != "coin.ogg" or folder != "sounds":
                            os.remove(os.path.join(self.top, "resources", folder, name))
                self.write("resources/tiled/a.tmx", map_with_objects(groups))
                self.assertIn(key, self.keys())
                missing = self.missing()
                self.assertEqual(len(missing), 1, missing)
                self.assertTrue(missing[0].startswith(f"{key[1]} {key[0]} (resources/tiled/a.tmx)"), missing[0])
                self.write("resources/" + answer, "")
                self.assertEqual(self.missing(), [])

    def test_properties_that_name_no_audio_file_are_no_keys(self):
        self.write("resources/tiled/a.tmx", map_with_objects({"object": [{"name": "door", "tmx": "b.tmx"}],
                                                              "camera": [{"file": "x"}]}))
        self.assertEqual(self.keys(), set())
        self.assertEqual(self.missing(), [])

    def test_an_unreadable_map_fails_the_check(self):
        self.write("resources/tiled/broken.tmx", "<map><objectgroup name='music'>")
        missing = self.missing()
        self.assertEqual(len(missing), 1, missing)
        self.assertIn("broken.tmx", missing[0])

    def test_a_bare_constant_is_the_using_files_own(self):
        # Three classes name THEME; the one a file plays is its own header's,
        # else an included header's, never the first one the walk meets.
        self.write("Classes/a/A.h", 'static constexpr const char* THEME = "a.ogg";\n')
        self.write("Classes/b/B.h", 'static constexpr const char* THEME = "b.ogg";\n')
        self.write("Classes/c/Other.h", "struct Other {};\n")
        self.write("Classes/c/C.cpp", '#include "Classes/c/Other.h"\n#include "Classes/b/B.h"\n'
                                      'void C::f() { media->playMusic(THEME, true); }\n')
        self.write("Classes/d/D.h", 'static constexpr const char* THEME = "d.ogg";\n')
        self.write("Classes/d/D.cpp", '#include "Classes/b/B.h"\n#include "Classes/d/D.h"\n'
                                      'void D::f() { media->stopMusic(THEME); }\n')
        self.assertEqual(self.music(), {"b.ogg": "Classes/c/C.cpp", "d.ogg": "Classes/d/D.cpp"})

    def test_the_walk_is_sorted(self):
        for name in ("zeta", "alpha", "mid"):
            self.write(f"Classes/{name}/X.h", f'static constexpr const char* THEME = "{name}.ogg";\n')
        paths = [path for path, _ in list_sound_keys.sources(self.top)]
        self.assertEqual(paths, sorted(paths))
        # A file with no header of its own takes the first definition in that order.
        self.write("Classes/use/Use.cpp", "void f() { media->playMusic(THEME, true); }\n")
        self.assertEqual(self.music(), {"alpha.ogg": "Classes/use/Use.cpp"})

if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""The layer check on small app/ trees: which includes it refuses, and that the real tree passes."""
import importlib.util
import pathlib
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
found = importlib.util.spec_from_file_location("layers", ROOT / "scripts" / "check-app-layers.py")
layers = importlib.util.module_from_spec(found)
found.loader.exec_module(layers)

# (file, included header, refused)
CASES = [
    ("app/views/paint.cpp", "app/model/state/program_state.h", False),  # downward
    ("app/views/paint.cpp", "app/views/form1.h", False),  # own folder
    ("app/model/time_base.cpp", "app/setup/form2.h", True),  # upward
    ("app/setup/form2.h", "app/mainwindow/dso_q7.h", True),  # upward, from a header
    ("app/tools/frm_xy.cpp", "app/logic/la_groups.h", True),  # same floor
    ("app/startup/presets.cpp", "app/routines/model/time_base.h", False),  # the top floor
    ("app/widgets/box.cpp", "app/model/readouts.h", True),  # a folder on no floor
    ("app/model/a.cpp", "app/extra/b.h", True),  # an include of a folder on no floor
]

# (file of app/routines/, placed in a part's subfolder)
ROUTINE_FILES = [
    ("app/routines/setup/trig_levels.cpp", True),
    ("app/routines/trig_levels.cpp", False),  # flat, beside the subfolders
    ("app/routines/startup/presets.cpp", False),  # startup sits above routines
    ("app/routines/setup/rows/levels.cpp", False),  # one level of subfolders only
]


class LayerCheck(unittest.TestCase):
    def test_cases(self):
        for source, header, refused in CASES:
            with self.subTest(source=source, header=header), tempfile.TemporaryDirectory() as tmp:
                path = pathlib.Path(tmp) / source
                path.parent.mkdir(parents=True)
                path.write_text(f'#include <string>\n\n#include "{header}"\n', encoding="utf-8")
                faults = layers.upward_includes(tmp)
                self.assertEqual(bool(faults), refused, faults)
                if refused:
                    self.assertIn(f"{source}:3:", faults[0])

    def test_routines_stand_in_their_part(self):
        for source, placed in ROUTINE_FILES:
            with self.subTest(source=source), tempfile.TemporaryDirectory() as tmp:
                path = pathlib.Path(tmp) / source
                path.parent.mkdir(parents=True)
                path.write_text('#include "app/model/readouts.h"\n', encoding="utf-8")
                faults = layers.upward_includes(tmp)
                self.assertEqual(faults == [], placed, faults)

    def test_the_program_depends_one_way(self):
        self.assertEqual(layers.upward_includes(ROOT), [])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)

"""The drill's page in each browser engine people use, each driven its own way (chromium.py,
firefox.py, webkit.py) and held to the same checks (acceptance.py)."""
import unittest

import acceptance
import chromium
import firefox
import webkit


class Chromium(acceptance.EveryEngine, unittest.TestCase):
    driver = chromium


class Firefox(acceptance.EveryEngine, unittest.TestCase):
    driver = firefox


class WebKit(acceptance.EveryEngine, unittest.TestCase):
    driver = webkit


if __name__ == "__main__":
    unittest.main()

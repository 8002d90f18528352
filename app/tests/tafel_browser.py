#!/usr/bin/env python3
"""Drives the live timing board in a real browser for e2e_tafel_browser.

Chromium headless through Selenium and chromium-driver.  Reads one command
a line on stdin and answers one line on stdout:

  spur <lane> <laps> <last>   the lane shows these laps and last lap
  attr <name> <value>         the page's body carries data-<name>=<value>
  text <lane> <text...>       the lane's driver field shows exactly this
                              text, as text (no element inside)
  bild <file> <width> <height> screenshot at that window size
  ende                        quit

Each check waits at most one second from the moment it is read and answers
"ok <ms>" or "fehl <what the page showed>".
"""
import json
import shutil
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service

FRIST = 1.0


def antwort(text):
    sys.stdout.write(text + '\n')
    sys.stdout.flush()


def main():
    url = sys.argv[1]
    profil = tempfile.mkdtemp(prefix='zk-chromium-')
    opt = Options()
    for a in ('--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
              '--disable-background-networking', '--disable-component-update', '--disable-sync',
              '--user-data-dir=' + profil, '--window-size=412,915'):
        opt.add_argument(a)
    opt.binary_location = shutil.which('chromium') or '/usr/bin/chromium'
    dienst = Service(shutil.which('chromedriver') or '/usr/bin/chromedriver')
    b = webdriver.Chrome(service=dienst, options=opt)
    try:
        b.get(url)
        bis = time.time() + 30
        while time.time() < bis and b.execute_script('return document.body.dataset.verbunden') != '1':
            time.sleep(0.05)
        antwort('bereit' if b.execute_script('return document.body.dataset.verbunden') == '1' else 'fehl not connected')
        for zeile in sys.stdin:
            teile = zeile.rstrip('\n').split(' ')
            befehl = teile[0]
            if befehl == 'ende':
                antwort('ok 0')
                break
            beginn = time.time()
            if befehl == 'bild':
                breite, höhe = int(teile[2]), int(teile[3])
                # Exactly that viewport, as a phone or a TV has it.
                b.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
                    'width': breite, 'height': höhe, 'deviceScaleFactor': 1, 'mobile': breite < 900})
                time.sleep(0.5)
                b.save_screenshot(teile[1])
                b.execute_cdp_cmd('Emulation.clearDeviceMetricsOverride', {})
                antwort('ok 0')
                continue
            if befehl == 'spur':
                skript = ('const k = document.querySelector(\'.spur[data-spur="%s"]\');'
                          'return k ? [k.querySelector(".runden .wert").textContent,'
                          ' k.querySelector(".letzte .wert").textContent] : null;' % int(teile[1]))
                soll = [teile[2], teile[3]]
            elif befehl == 'attr':
                skript = 'return document.body.dataset[%s];' % json.dumps(teile[1])
                soll = teile[2]
            elif befehl == 'text':
                skript = ('const f = document.querySelector(\'.spur[data-spur="%s"] .fahrer\');'
                          'return f ? [f.textContent, f.children.length] : null;' % int(teile[1]))
                soll = [' '.join(teile[2:]), 0]
            else:
                antwort('fehl unknown command')
                continue
            ist = None
            while True:
                ist = b.execute_script(skript)
                if ist == soll or time.time() - beginn > FRIST:
                    break
                time.sleep(0.01)
            ms = int((time.time() - beginn) * 1000)
            antwort(('ok %d' % ms) if ist == soll else 'fehl ' + json.dumps(ist, ensure_ascii=False))
    finally:
        b.quit()
        shutil.rmtree(profil, ignore_errors=True)


if __name__ == '__main__':
    main()

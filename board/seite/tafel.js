// The live timing board: shows the state that Torvex pushes over the
// WebSocket.  Every text from the program is set as text (textContent),
// never as markup.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  let texte = {};
  let verbindung = null;
  let wiederNachMs = 1000;

  function el(tag, klasse, text) {
    const e = document.createElement(tag);
    if (klasse) e.className = klasse;
    if (text !== undefined && text !== null) e.textContent = String(text);
    return e;
  }

  function setzeText(id, text) {
    const e = $(id);
    const t = text === undefined || text === null ? '' : String(text);
    if (e.textContent !== t) e.textContent = t;
  }

  function farbeOk(f) {
    return typeof f === 'string' && /^#[0-9a-fA-F]{6}$/.test(f) ? f : '';
  }

  // One lane of a heat.
  function spurKarte(s) {
    const k = el('div', 'spur');
    k.dataset.spur = String(s.spur);
    k.dataset.strafe = String(s.strafe || 0);
    k.dataset.fertig = s.fertig ? '1' : '0';
    const farbe = el('div', 'farbe', s.spur);
    farbe.style.background = farbeOk(s.farbe);
    farbe.style.color = farbeOk(s.textfarbe);
    farbe.title = s.name || '';
    k.appendChild(farbe);
    k.appendChild(el('div', 'platz', s.platz));
    const wer = el('div', 'wer');
    wer.appendChild(el('div', 'fahrer', s.fahrer));
    wer.appendChild(el('div', 'auto', s.auto));
    k.appendChild(wer);
    const feld = (klasse, titel, wert) => {
      const f = el('div', 'feld ' + klasse);
      f.appendChild(el('span', 'beschriftung', titel));
      f.appendChild(el('span', 'wert', wert));
      return f;
    };
    k.appendChild(feld('runden', texte.runden, s.runden));
    k.appendChild(feld('letzte', texte.letzte, s.letzte));
    k.appendChild(feld('beste', texte.beste, s.beste));
    k.appendChild(feld('abstand', texte.abstand, s.abstand));
    const zustand = el('div', 'zustand');
    if (s.strafe) zustand.appendChild(el('span', 'marke strafe', texte.strafe));
    if (s.chaosrunde) zustand.appendChild(el('span', 'marke chaos', texte.chaos));
    if (s.fertig) zustand.appendChild(el('span', 'marke ziel', texte.ziel));
    k.appendChild(zustand);
    return k;
  }

  function liste(ziel, zeilen) {
    const neu = [];
    for (const z of zeilen || []) {
      const r = el('div', 'zeile');
      const p = el('span', 'platz', z.platz || (z.spur ? z.spur : ''));
      if (z.spur) {
        p.style.background = farbeOk(z.farbe);
        p.style.color = farbeOk(z.textfarbe);
      }
      r.appendChild(p);
      const wer = el('span', 'wer');
      wer.appendChild(el('span', 'fahrer', z.fahrer));
      wer.appendChild(el('span', 'auto', z.auto));
      r.appendChild(wer);
      r.appendChild(el('span', 'runden', z.runden));
      r.appendChild(el('span', 'beste', z.beste));
      r.appendChild(el('span', 'zeit', z.zeit));
      neu.push(r);
    }
    ziel.replaceChildren(...neu);
  }

  function zeigen(st) {
    texte = st.texte || {};
    document.documentElement.lang = st.sprache || 'de';
    document.body.dataset.modus = st.modus || '';
    document.body.dataset.chaos = st.chaos ? '1' : '0';
    document.body.dataset.ziel = st.ziel ? '1' : '0';
    document.body.dataset.startablauf = st.startablauf ? '1' : '0';
    setzeText('titel', texte.titel || 'Zirkotak');
    setzeText('bahn', st.bahn || '');
    setzeText('restText', st.rest ? texte.rest : '');
    setzeText('restWert', st.rest || '');
    setzeText('uhr', st.uhr || '');
    setzeText('chaos', texte.chaos);
    setzeText('ziel', texte.ziel);
    const lampen = $('ampel').children;
    for (let i = 0; i < lampen.length; i++) {
      lampen[i].className = st.ampel && st.ampel[i] ? 'an' : '';
    }
    if (st.modus === 'lauf') {
      $('lauf').replaceChildren(...(st.spuren || []).map(spurKarte));
    } else if (st.modus === 'pause') {
      setzeText('naechsterTitel', texte.naechster + (st.lauftitel ? ' ' + st.lauftitel : ''));
      setzeText('standTitel', texte.stand);
      liste($('aufstellung'), st.aufstellung);
      liste($('stand'), st.stand);
    } else {
      setzeText('ergebnisTitel', texte.ergebnis + (st.ergebnistitel ? ' \u2013 ' + st.ergebnistitel : ''));
      liste($('ergebnis'), st.ergebnis);
    }
  }

  function verbinden() {
    const ws = new WebSocket((location.protocol === 'https:' ? 'wss://' : 'ws://') + location.host + '/ws');
    verbindung = ws;
    ws.onopen = () => {
      wiederNachMs = 1000;
      document.body.dataset.verbunden = '1';
      setzeText('hinweis', '');
    };
    ws.onmessage = (m) => {
      if (typeof m.data !== 'string') return;
      let st;
      try { st = JSON.parse(m.data); } catch (e) { return; }
      zeigen(st);
    };
    ws.onclose = (e) => {
      document.body.dataset.verbunden = '0';
      if (e.code === 4013) {
        // Too many viewers: said politely, tried again a little later.
        setzeText('hinweis', texte.voll || 'Zu viele Zuschauer, bitte später noch einmal.');
        wiederNachMs = 15000;
      } else {
        setzeText('hinweis', '\u2026');
      }
      setTimeout(verbinden, wiederNachMs);
      wiederNachMs = Math.min(wiederNachMs * 2, 15000);
    };
  }

  verbinden();
})();

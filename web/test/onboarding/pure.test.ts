import { describe, expect, it } from 'vitest';
import type { AuthUser } from '../../src/backend';
import { businessTypeLabel, categoryCaption, visibleBusinessTypes } from '../../src/onboarding/business-types';
import { documentStoragePath } from '../../src/onboarding/document-kinds';
import {
  businessRecord,
  documentNameFromPath,
  documentsFromRows,
  formFromAccount,
  formFromBusiness,
  formWithStaffProfile,
  INITIAL_FORM,
  isStepValid,
  resumeStep,
  type OnboardingForm,
} from '../../src/onboarding/onboarding-form';
import { progressPercent } from '../../src/onboarding/OnboardingStepIndicator';
import { greeting } from '../../src/onboarding/WelcomeStep';

const form = (patch: Partial<OnboardingForm> = {}): OnboardingForm => ({ ...INITIAL_FORM, ...patch });

describe('isStepValid', () => {
  it.each([
    [0, {}, true],
    [4, {}, true],
    [5, {}, true],
    [1, {}, false],
    [1, { businessType: 'colmado' }, true],
    [1, { businessType: 'otro', customBusinessType: 'ab' }, false],
    [1, { businessType: 'otro', customBusinessType: 'abc' }, true],
    // Counted as typed: blanks count for "otro".
    [1, { businessType: 'otro', customBusinessType: ' a ' }, true],
    [2, { businessName: ' ab ' }, false],
    [2, { businessName: ' abc ' }, true],
    [3, { sector: '   ' }, false],
    [3, { sector: ' Gazcue ' }, true],
    [6, {}, false],
    [-1, {}, false],
  ] as const)('step %i with %j: %s', (step, patch, valid) => {
    expect(isStepValid(step, form(patch))).toBe(valid);
  });
});

describe('the record a save writes', () => {
  const now = new Date('2025-03-04T05:06:07.089Z');

  it('a new owner with an empty form: "Mi Negocio", nulls, the default position and the step', () => {
    expect(businessRecord(INITIAL_FORM, 1, now)).toEqual({
      name: 'Mi Negocio',
      business_type: null,
      custom_business_type: null,
      description: null,
      sector: null,
      address: null,
      lat: 18.4861,
      lng: -69.9312,
      opening_time: '08:00',
      closing_time: '20:00',
      phone: null,
      owner_name: null,
      email: null,
      province: null,
      municipality: null,
      onboarding_step: 1,
      updated_at: '2025-03-04T05:06:07.089Z',
    });
  });

  it('a coordinate of 0 and empty hours count as empty; text is kept untrimmed', () => {
    const record = businessRecord(form({ lat: 0, lng: -70.1, openingHours: '', businessName: ' Mi Colmado ' }), 3, now);
    expect(record).toMatchObject({ lat: null, lng: -70.1, opening_time: null, name: ' Mi Colmado ' });
  });

  it.each([
    ['"otro" keeps its text', { businessType: 'otro', customBusinessType: 'Food Truck' }, 'otro', 'Food Truck'],
    ['"otro" with no text writes the empty text', { businessType: 'otro', customBusinessType: '' }, 'otro', ''],
    ['another type drops the text', { businessType: 'colmado', customBusinessType: 'Food Truck' }, 'colmado', null],
  ])('%s', (_case, patch, type, custom) => {
    expect(businessRecord(form(patch), 2, now)).toMatchObject({ business_type: type, custom_business_type: custom });
  });
});

describe('filling the form', () => {
  it('from a stored business: empty columns fall back, documents named after their paths', () => {
    const row = {
      id: 'b-1',
      name: 'Colmado Ana',
      business_type: 'otro',
      custom_business_type: 'Food Truck',
      description: null,
      sector: 'Gazcue',
      address: null,
      phone: '809-555-0101',
      email: 'ana@shop.test',
      province: 'Santo Domingo',
      municipality: null,
      owner_name: 'Ana Pérez',
      lat: null,
      lng: -69.95,
      opening_time: null,
      closing_time: '21:30',
    };
    const documents = documentsFromRows([
      { document_type: 'rnc', file_url: 'https://x/rnc.pdf', file_path: 'b-1/rnc/1700000000000.pdf' },
      { document_type: 'photo', file_url: 'https://x/p', file_path: null },
    ]);
    expect(documents).toEqual([
      { type: 'rnc', url: 'https://x/rnc.pdf', name: '1700000000000.pdf', path: 'b-1/rnc/1700000000000.pdf' },
      { type: 'photo', url: 'https://x/p', name: 'Documento' },
    ]);
    expect(formFromBusiness(row, INITIAL_FORM, documents)).toEqual({
      businessName: 'Colmado Ana',
      businessType: 'otro',
      customBusinessType: 'Food Truck',
      description: '',
      sector: 'Gazcue',
      address: '',
      phone: '809-555-0101',
      email: 'ana@shop.test',
      province: 'Santo Domingo',
      municipality: '',
      ownerName: 'Ana Pérez',
      lat: 18.4861,
      lng: -69.95,
      openingHours: '08:00',
      closingHours: '21:30',
      documents,
    });
  });

  it('from the account metadata, only the keys present', () => {
    const user: AuthUser = {
      id: 'u-1',
      email: 'ana@shop.test',
      user_metadata: { business_name: 'Colmado Ana', full_name: 'Ana Pérez', municipio: 'Los Alcarrizos', phone: '' },
    };
    expect(formFromAccount(user, form({ phone: '809' }))).toMatchObject({
      businessName: 'Colmado Ana',
      ownerName: 'Ana Pérez',
      municipality: 'Los Alcarrizos',
      province: '',
      phone: '809',
      email: 'ana@shop.test',
    });
  });

  it('from the staff profile, only the fields still empty and never the phone', () => {
    const filled = formWithStaffProfile(form({ ownerName: 'Ana' }), {
      name: 'Otra',
      phone: '809',
      province: 'Santiago',
      municipio: 'Tamboril',
    });
    expect(filled).toMatchObject({ ownerName: 'Ana', phone: '', province: 'Santiago', municipality: 'Tamboril' });
  });

  it.each([
    [3, 3],
    [6, 5],
    [-2, 0],
    [2.7, 2],
    ['3', 0],
    [null, 0],
  ])('a stored step of %j resumes at %i', (stored, step) => {
    expect(resumeStep(stored)).toBe(step);
  });
});

describe('storage paths', () => {
  it.each([
    ['two dots', 'acta.constitutiva.pdf', 'b-1/rnc/1700000000123.pdf'],
    ['no dot: the whole name', 'escaneo', 'b-1/rnc/1700000000123.escaneo'],
    ['a trailing dot: nothing after it', 'foto.', 'b-1/rnc/1700000000123.'],
  ])('%s', (_case, name, path) => {
    expect(documentStoragePath('b-1', 'rnc', 1_700_000_000_123, name)).toBe(path);
  });

  it('a restored document is named after the last part of its path', () => {
    expect(documentNameFromPath('b-1/rnc/1.pdf')).toBe('1.pdf');
    expect(documentNameFromPath('')).toBe('Documento');
  });
});

describe('business types', () => {
  const names = (category: 'principal' | 'otros' | null, search: string) =>
    visibleBusinessTypes(category, search).map((t) => t.name);

  it.each([
    ['far', ['Farmacia']],
    ['FAR', ['Farmacia']],
    ['fAr', ['Farmacia']],
    ['ría', ['Licorería', 'Repostería']],
    // Not trimmed: a blank is part of what is looked for.
    [' far', []],
    ['de ', ['Tienda de Ropa']],
  ])('searching %j shows %j', (search, expected) => {
    expect(names(null, search)).toEqual(expected);
  });

  it('no filter lists all nine types in catalogue order; "Otros" only "Otro Negocio"', () => {
    expect(names(null, '')).toHaveLength(9);
    expect(names(null, '')[0]).toBe('Colmado');
    expect(names('otros', '')).toEqual(['Otro Negocio']);
    expect(names('otros', 'Colmado')).toEqual([]);
    expect(categoryCaption('otros')).toBe('📦 Otros');
    expect(categoryCaption('principal')).toBe('🏪 Principales');
  });

  it.each([
    ['licoreria', 'Licorería'],
    ['tienda_ropa', 'Tienda de Ropa'],
    ['otro', 'Otro Negocio'],
    ['food_truck', 'Otro'],
    ['', 'Otro'],
  ])('label of %j is %j', (id, label) => {
    expect(businessTypeLabel(id)).toBe(label);
  });
});

describe('what the steps show', () => {
  it.each([
    ['Ana María Pérez', 'Hola, Ana 👋'],
    ['', 'Hola 👋'],
  ])('greeting for %j', (name, text) => {
    expect(greeting(name)).toBe(text);
  });

  it('the bar moves in fifths', () => {
    expect([0, 1, 2, 3, 4, 5].map((step) => progressPercent(step, 6))).toEqual([0, 20, 40, 60, 80, 100]);
  });
});

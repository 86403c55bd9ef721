// The wizard's reads and writes on a real backend client over the recording fake fetch.
import { describe, expect, it, vi } from 'vitest';
import { fakeBackend } from '../auth/backend-fixture';
import { loadOnboardingState, saveOnboardingProgress } from '../../src/onboarding/onboarding-backend';
import { INITIAL_FORM, type OnboardingForm } from '../../src/onboarding/onboarding-form';
import { location } from '../../src/router';
import { toasts } from '../../src/ui/toast';
import { sessionWith, storeSession, USER } from '../backend/fakes';

const NOW = new Date('2025-01-02T03:04:05.000Z');
const form = (patch: Partial<OnboardingForm> = {}): OnboardingForm => ({ ...INITIAL_FORM, ...patch });
const rest = (path: string) => `/rest/v1/${path}`;

describe('saving progress', () => {
  it('a new owner: one row inserted and read back, then only the profile without a business linked', async () => {
    storeSession(sessionWith(3600));
    const fetch = fakeBackend()
      .on('POST', rest('businesses'), { status: 201, json: { id: 'b-new', name: 'Mi Negocio' } })
      .on('PATCH', rest('app_users'), { status: 204 });

    const outcome = await saveOnboardingProgress({ userId: 'u-1', businessId: null }, 1, form(), NOW);

    expect(outcome).toEqual({ businessId: 'b-new', error: null });
    const [insert, link] = fetch.calls;
    expect(insert?.method).toBe('POST');
    expect(new URLSearchParams(insert?.query).get('select')).toBe('*');
    expect(insert?.headers).toMatchObject({
      accept: 'application/vnd.pgrst.object+json',
      prefer: 'return=representation',
    });
    expect(insert?.body).toEqual([
      expect.objectContaining({
        name: 'Mi Negocio',
        owner_id: 'u-1',
        onboarding_step: 1,
        updated_at: NOW.toISOString(),
      }),
    ]);
    expect(link).toMatchObject({
      method: 'PATCH',
      path: rest('app_users'),
      query: '?auth_uid=eq.u-1&business_id=is.null',
      body: { business_id: 'b-new' },
    });
    expect(fetch.calls).toHaveLength(2);
  });

  it('a known business is updated by id, and each document with a path is recorded by kind', async () => {
    storeSession(sessionWith(3600));
    const fetch = fakeBackend()
      .on('PATCH', rest('businesses'), { status: 204 })
      .on('GET', rest('verification_documents'), { json: [{ id: 'v-rnc' }] }, { json: [] })
      .on('PATCH', rest('verification_documents'), { status: 204 })
      .on('POST', rest('verification_documents'), { status: 201 });
    const documents = [
      { type: 'rnc', url: 'https://x/rnc.pdf', name: 'rnc.pdf', path: 'b-1/rnc/1.pdf' },
      { type: 'photo', url: 'https://x/p.png', name: 'p.png', path: 'b-1/photo/2.png' },
      { type: 'cedula_front', url: 'https://x/old', name: 'Documento' },
    ];

    const outcome = await saveOnboardingProgress({ userId: 'u-1', businessId: 'b-1' }, 5, form({ documents }), NOW);

    expect(outcome).toEqual({ businessId: 'b-1', error: null });
    expect(fetch.calls.map((c) => `${c.method} ${c.path}${c.query}`)).toEqual([
      'PATCH /rest/v1/businesses?id=eq.b-1',
      'GET /rest/v1/verification_documents?select=id&business_id=eq.b-1&document_type=eq.rnc',
      'PATCH /rest/v1/verification_documents?id=eq.v-rnc',
      'GET /rest/v1/verification_documents?select=id&business_id=eq.b-1&document_type=eq.photo',
      'POST /rest/v1/verification_documents',
    ]);
    expect(fetch.calls[2]?.body).toEqual({
      file_path: 'b-1/rnc/1.pdf',
      file_url: 'https://x/rnc.pdf',
      status: 'pending',
    });
    expect(fetch.calls[4]?.body).toEqual({
      business_id: 'b-1',
      user_id: 'u-1',
      document_type: 'photo',
      file_path: 'b-1/photo/2.png',
      file_url: 'https://x/p.png',
      status: 'pending',
    });
  });

  it('a refused insert is the save error: nothing linked, no business id', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    storeSession(sessionWith(3600));
    const fetch = fakeBackend().on('POST', rest('businesses'), {
      status: 403,
      json: {
        code: '42501',
        message: 'new row violates row-level security policy for table "businesses"',
        details: null,
        hint: null,
      },
    });
    const outcome = await saveOnboardingProgress({ userId: 'u-1', businessId: null }, 1, form(), NOW);
    expect(outcome).toEqual({
      businessId: null,
      error: 'new row violates row-level security policy for table "businesses"',
    });
    expect(fetch.calls).toHaveLength(1);
  });

  it('without a user id nothing is sent', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const fetch = fakeBackend();
    expect(await saveOnboardingProgress({ userId: null, businessId: null }, 1, form(), NOW)).toEqual({
      businessId: null,
      error: null,
    });
    expect(fetch.calls).toEqual([]);
  });
});

describe('loading the wizard', () => {
  it('nobody signed in: the login screen replaces the wizard', async () => {
    fakeBackend();
    const replace = vi.spyOn(window.history, 'replaceState');
    expect(await loadOnboardingState()).toBeNull();
    expect(location.value.pathname).toBe('/login/');
    expect(replace).toHaveBeenCalled();
  });

  it('a stored business: its step, "Progreso restaurado" naming the next step, its documents and its form', async () => {
    storeSession(sessionWith(3600));
    fakeBackend()
      .on('GET', '/auth/v1/user', { json: { ...USER, id: 'u-1' } })
      .on('GET', rest('businesses'), {
        json: [{ id: 'b-1', name: 'Colmado Ana', onboarding_step: 3, sector: 'Gazcue', lat: null }],
      })
      .on('GET', rest('verification_documents'), {
        json: [{ document_type: 'rnc', file_url: 'u', file_path: 'b-1/rnc/1.pdf' }],
      })
      .on('GET', rest('app_users'), { json: [{ name: 'Ana Staff', province: 'Santiago', municipio: null }] });

    const loaded = await loadOnboardingState();

    expect(loaded).toMatchObject({ userId: 'u-1', businessId: 'b-1', step: 3 });
    expect(loaded?.form).toMatchObject({
      businessName: 'Colmado Ana',
      sector: 'Gazcue',
      lat: 18.4861,
      ownerName: 'Ana Staff',
      province: 'Santiago',
    });
    expect(loaded?.form.documents).toEqual([{ type: 'rnc', url: 'u', name: '1.pdf', path: 'b-1/rnc/1.pdf' }]);
    expect(toasts.value[0]).toMatchObject({
      kind: 'success',
      message: 'Progreso restaurado',
      description: 'Continuamos en el paso 4',
    });
  });

  it('no business yet: the registration metadata, then the empty fields from the staff profile', async () => {
    storeSession(sessionWith(3600));
    const user = {
      id: 'u-1',
      email: 'ana@shop.test',
      user_metadata: { business_name: 'Colmado Ana', phone: '809-555-0101' },
    };
    fakeBackend()
      .on('GET', '/auth/v1/user', { json: user })
      .on('GET', rest('businesses'), { json: [] })
      .on('GET', rest('app_users'), {
        json: [{ name: 'Ana Pérez', phone: '829-000-0000', province: 'Santo Domingo', municipio: 'Boca Chica' }],
      });

    const loaded = await loadOnboardingState();

    expect(loaded).toMatchObject({ businessId: null, step: 0 });
    expect(loaded?.form).toMatchObject({
      businessName: 'Colmado Ana',
      phone: '809-555-0101',
      email: 'ana@shop.test',
      ownerName: 'Ana Pérez',
      province: 'Santo Domingo',
      municipality: 'Boca Chica',
    });
  });
});
